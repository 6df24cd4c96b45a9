/*
 * Paints small scenes and checks them by single pixels, by how often elements were asked to draw,
 * and by whether the screen is up to date. The canvas tests fill the host with elements or
 * options, repaint or settle, change something and look again. Settling before a change matters,
 * since a redraw still pending could hide that the change asked for none. The grid and chrome
 * tests use no canvas: they paint into an image and compare its pixels with known colours or with
 * a second drawing.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/drawing/ChromePainting.h>
#include <easel/drawing/QZGrid.h>
#include <easel/element/EaselColor.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/tests/support/CanvasFixture.h>
#include <platform/drawing/ImageCache.h>

namespace qz::test {
namespace {

using Hint = EaselElementDrawingHint;
using Type = EaselControlPointType;

class DrawingTest : public CanvasFixture
{
};

TEST_F(DrawingTest, LayersLieInOrder)
{
    canvas.setIsGridShowing(true);
    canvas.setGridColor(Qt::black);
    const auto front = add({50, 50, 100, 100});
    front->color = Qt::red;
    add({80, 80, 150, 150})->setRotation(45);
    host.overlay = Qt::green;
    host.overlayPath.emplace().addRect(0, 0, 70, 70);
    select({0});

    // The samples climb through the layers: the surround, the page's shadow, the page, the grid,
    // the elements, the host's overlay, and the selection handles on top.
    EXPECT_TRUE(isNear(colorAt({-60, 310}), EaselColor::Light::background));
    EXPECT_LT(colorAt({410, 601}).lightness(), EaselColor::Light::background.lightness() - 10) << "shadow";
    EXPECT_EQ(colorAt({410, 598}), QColor(Qt::white));
    EXPECT_LT(colorAt({400, 310}).lightness(), 140) << "grid";
    // Only the second element covers this point, and it was given no colour, so blue is what a
    // test element has by default. Later tests count on that.
    EXPECT_EQ(colorAt({200, 155}), QColor(Qt::blue));
    // Both elements cover (145, 120): the first reaches to 150, and the second, turned by 45
    // degrees about (155, 155), holds points whose distances in x and y add up to at most 106,
    // here 10 + 35. Red shows because the element earlier in the list lies in front.
    EXPECT_EQ(colorAt({145, 120}), QColor(Qt::red));
    // This point lies in the first element and also in the overlay, which reaches to 70, so green
    // puts the overlay above the elements. The handle at (50, 50) then lies above the overlay in
    // turn.
    EXPECT_EQ(colorAt({60, 60}), QColor(Qt::green));
    EXPECT_EQ(colorAt({50, 50}), QColor(Qt::white)) << "handle";

    canvas.setIsDarkAppearance(true);
    EXPECT_EQ(colorAt({-60, 310}), QColor(Qt::black));
}

TEST_F(DrawingTest, RedrawAsksOnlyTheElementsThatItTouches)
{
    const auto first = add({0, 0, 50, 50});
    const auto between = add({300, 300, 50, 50});
    // The line has no height, and QRectF::intersects() is false for a rectangle without area.
    // Choosing the elements to redraw by that call alone would leave the line out.
    const auto line = add({600, 550, 50, 0});
    settle();
    canvas.elementNeedsDisplay(first);
    canvas.elementNeedsDisplay(line);
    // The pointer's echo is put over the middle element, inside its 300 to 350 square. That
    // element must still stay at its one draw from the first settle, so moving the echo must not
    // redraw the canvas below it.
    canvas.setRulerEchoCursorLocation(view()->mapToGlobal(inView({320, 320})));
    settle();
    EXPECT_EQ((QList{first->drawCount, between->drawCount, line->drawCount}), (QList{2, 1, 2}));
}

TEST_F(DrawingTest, PictureRepaintsWhereAnElementChangedMovedOrOffersNoRevision)
{
    const auto still = add({0, 0, 50, 50});
    const auto changing = add({300, 300, 50, 50});
    const auto unknown = add({600, 400, 50, 50});
    // The third element keeps no revision. Nothing tells whether it looks the same as before, so
    // it has to be drawn at each repaint.
    still->revision = changing->revision = 1;
    view()->repaint();
    const auto drawn = [&] { return QList{still->drawCount, changing->drawCount, unknown->drawCount}; };
    const QList before = drawn();

    changing->color = Qt::red;
    changing->revision = 2;
    view()->repaint();
    // The unchanged element is not drawn again, although the whole view was repainted: its pixels
    // come from the kept picture.
    EXPECT_EQ(drawn(), (QList{before[0], before[1] + 1, before[2] + 1}));
    EXPECT_EQ(colorAt({325, 325}), QColor(Qt::red));

    // The revision stays at 2 during this move. Comparing revisions alone would leave the red
    // square at its old place.
    changing->setBounds({400, 300, 50, 50});
    EXPECT_EQ(colorAt({325, 325}), QColor(Qt::white)) << "the old place";
    EXPECT_EQ(colorAt({425, 325}), QColor(Qt::red));

    // The new element goes to the end of the list and so lies behind. (430, 330) is in both
    // squares, 400 to 450 by 300 to 350 and 410 to 460 by 310 to 360, so its colour tells which is
    // in front.
    const auto behind = add({410, 310, 50, 50});
    behind->color = Qt::green;
    behind->revision = 1;
    EXPECT_EQ(colorAt({430, 330}), QColor(Qt::red));
    // Only the order changes here. Bounds and revisions are as they were, so the picture has to
    // take note of the order too.
    host.elements.move(host.elements.indexOf(behind), 0);
    EXPECT_EQ(colorAt({430, 330}), QColor(Qt::green)) << "reordered";
    // The local variable still holds the element, so its removal must be noticed from the list and
    // not from its destruction.
    host.elements.removeOne(still);
    EXPECT_EQ(colorAt({25, 25}), QColor(Qt::white)) << "removed";

    // Without a kept picture, a matching revision no longer spares an element from being drawn.
    view()->setKeepsPicture(false);
    const int changingDrawn = changing->drawCount;
    view()->repaint();
    EXPECT_EQ(changing->drawCount, changingDrawn + 1) << "painted afresh";
}

TEST_F(DrawingTest, AnElementThatLiesBeyondTheReachOfEveryRepaintOfTheViewRepaintsNothing)
{
    // A repaint draws what lies within a point of its region, and the picture marks an element's area with a margin of
    // two for antialiasing: between the two, an element that no repaint draws must not mark the view's edge at every
    // redraw.
    const auto toDocument = [&](QPointF inView) { return canvas.scrollView()->mapToDocument(inView); };
    const QSizeF size = view()->size();
    // Rectangles are in view coordinates, so that the gap to the edge is exact. The first ends at
    // -41.5 + 40 = -1.5, beyond the one point that a repaint reaches but within the margin of two.
    // The last ends at -0.5, within reach, and is the one that must be repainted.
    const struct
    {
        const char *where;
        QRectF inView;
        bool hasRevision;
        bool isRepainted;
    } cases[] = {
        {"above, without a revision", {100, -41.5, 50, 40}, false, false},
        {"to the right, without a revision", {size.width() + 1.5, 100, 50, 40}, false, false},
        {"below, changed at every redraw", {100, size.height() + 1.8, 50, 40}, true, false},
        {"within a point above, without a revision", {100, -40.5, 50, 40}, false, true},
    };
    for (const auto &[where, inView, hasRevision, isRepainted] : cases) {
        host.elements.clear();
        // One with a revision, so that the view keeps a picture.
        add({100, 100, 50, 50})->revision = 1;
        // Both corners are mapped to the document, because elements are placed there while the
        // cases are measured from the view's edge.
        const auto element = add(QRectF(toDocument(inView.topLeft()), toDocument(inView.bottomRight())));
        element->revision = hasRevision ? std::optional<size_t>(1) : std::nullopt;
        view()->repaint();
        // Counted after the first repaint, so that only a draw by the second one tells the cases
        // apart.
        const int drawn = element->drawCount;
        if (hasRevision)
            element->revision = 2;
        view()->repaint();
        EXPECT_EQ(view()->repaintedArea().isEmpty(), !isRepainted) << where;
        EXPECT_EQ(element->drawCount > drawn, isRepainted) << where;
    }
}

TEST_F(DrawingTest, WithoutItsPictureASmallRedrawPaintsOnlyWhatItAsks)
{
    const auto near = add({0, 0, 50, 50});
    const auto far = add({500, 400, 50, 50});
    near->revision = far->revision = 1;
    view()->repaint();
    // The area starts where the document's origin lies in the view and is 60 points wide and high:
    // it takes in the near element and stays far from the one at (500, 400).
    const QRect small(inView({0, 0}), QSize(60, 60));
    const auto drawn = [&] { return QList{near->drawCount, far->drawCount}; };

    for (const bool isPictureHeld : {true, false}) {
        // Another cache that takes nearly all of the budget leaves no room for the picture.
        ImageCache other(1);
        if (!isPictureHeld)
            other.insert(0, QImage(1024, int(ImageCache::budgetInBytes / 4096) - 1, QImage::Format_ARGB32));
        // A new revision in each pass makes the near element due for drawing whether or not the
        // picture is held. What is tested is that the far one is left alone in both cases.
        near->revision = *near->revision + 1;
        const QList before = drawn();
        view()->repaint(small);
        EXPECT_EQ(drawn(), (QList{before[0] + 1, before[1]})) << (isPictureHeld ? "held" : "refused");
    }
}

TEST_F(DrawingTest, PictureTellsANewElementFromAFreedOneAtTheSameAddress)
{
    // Both elements are made in the same storage, and the first is gone before the second is made there.
    alignas(TestElement) std::byte storage[sizeof(TestElement)];
    const auto madeThere = [&](const QColor &color) {
        // The deleter runs only the destructor, since the memory is the array above and must not
        // be given to delete.
        const auto element = std::shared_ptr<TestElement>(new (storage) TestElement({100, 100, 50, 50}, color),
                                                          [](TestElement *gone) { gone->~TestElement(); });
        // Address, bounds and revision are the same for both elements, and only the colour
        // differs. A picture that knew its elements by address and revision would go on showing
        // red.
        element->revision = 1;
        host.elements = {element};
        return element;
    };
    {
        const std::shared_ptr<TestElement> red = madeThere(Qt::red);
        view()->repaint();
        ASSERT_EQ(colorAt({125, 125}), QColor(Qt::red));
        // The host and the local variable both own the element. Both must let go before the second
        // one is built, or two objects would live in the same storage.
        host.elements.clear();
    }
    const std::shared_ptr<TestElement> blue = madeThere(Qt::blue);
    EXPECT_EQ(colorAt({125, 125}), QColor(Qt::blue));
    // The host belongs to the fixture and outlives this function, so it must drop the element
    // before the storage goes.
    host.elements.clear();
}

TEST_F(DrawingTest, HintsSingleOutTheEditedElementsAndInteractiveOnesDrawTwice)
{
    // Stores the hints it is drawn with in place of painting. The using declaration keeps the
    // base's other draw overloads visible, which the override would otherwise hide.
    struct Picture : MediaElement
    {
        using EaselElement::draw;
        void draw(DrawingContext &, bool, EaselElementDrawingHints given, double) override { hints = given; }
        EaselElementDrawingHints hints;
    };
    // Remembers where drawMouseOver() was told the pointer is. The ordinary draw is inherited, so
    // its hints land in drawnHints as for any test element.
    struct Button : TestElement, QZInteractiveElement
    {
        std::optional<QCursor> cursor(QPointF) const override { return {}; }
        bool acceptsMouseDown(const QMouseEvent &, QPointF) override { return false; }
        void drawMouseOver(DrawingContext &, QPointF at, bool, EaselElementDrawingHints) override { pointer = at; }
        QPointF pointer;
    };
    const auto picture = add<Picture>({0, 0, 50, 50});
    const auto text = add({100, 0, 50, 50});
    const auto button = add<Button>({200, 0, 50, 50});
    CanvasInternals::scaleEditing(canvas).openFor(picture);
    canvas.startTextEditing(text);
    // The pointer is put back at the end: the rulers of a later canvas shown under it would echo where it lies.
    const QPoint pointerWas = QCursor::pos();
    QCursor::setPos(view()->mapToGlobal(inView({220, 30})));
    // repaint() paints before it returns, so the pointer can be put back straight after it.
    view()->repaint();
    QCursor::setPos(pointerWas);

    // The screen hint is expected at a ratio of exactly 2. At any other ratio the elements get
    // only the hints of their own state.
    const EaselElementDrawingHints screen = view()->devicePixelRatio() == 2 ? Hint::screenScaleFactor2x : Hint::none;
    EXPECT_EQ(picture->hints, screen | Hint::isBeingCustomScaleEdited);
    EXPECT_EQ(text->drawnHints, screen | Hint::isBeingEdited | Hint::withoutText) << "the editor draws the glyphs";
    EXPECT_EQ(button->drawnHints, screen);
    // The pointer was set in global coordinates but arrives in those of the canvas.
    EXPECT_EQ(button->pointer, QPointF(220, 30));
}

TEST_F(DrawingTest, HandlesKeepTheirSizeOnScreenAndBecomeCrossesWhenLocked)
{
    const auto element = add({400, 300, 80, 80});
    // The background has the element's own blue, so any other colour near the corner belongs to a
    // handle.
    host.background = Qt::blue;
    select({0});
    for (const double zoom : {0.5, 4.0}) {
        canvas.setMagnificationFactor(zoom);
        // Distances are divided by the zoom to stay fixed on screen: 1.5 points are 3 canvas units
        // at zoom 0.5 and 0.375 at zoom 4. White there and blue at 5 points hold the handle to one
        // size.
        EXPECT_EQ(colorAt({400 + 1.5 / zoom, 300}), QColor(Qt::white));
        EXPECT_EQ(colorAt({400 + 5 / zoom, 300}), QColor(Qt::blue));
    }

    settle();
    element->setLocked(true);
    canvas.elementNeedsLockDisplay(element);
    EXPECT_TRUE(isScreenUpToDate());
    // The zoom is still 4 from the loop's last pass. A cross leaves the point straight beside the
    // corner bare but inks the diagonal, where the red part rises above the 0 of plain blue.
    EXPECT_EQ(colorAt({400 + 2.5 / 4, 300}), QColor(Qt::blue));
    EXPECT_GT(colorAt({400 + 1.5 / 4, 300 + 1.5 / 4}).red(), 90);
}

TEST_F(DrawingTest, LopsidedHandlesOfATurnedElementShowWhereTheyAreGrabbed)
{
    const auto element = add({100, 100, 200, 100});
    element->handles = QZSelectionHandleType::topLeft;
    element->setRotation(90);
    host.background = Qt::blue;
    select({0});
    // Turning is counterclockwise: the top left corner lies (-100, -50) from the centre (200, 150)
    // and moves to (-50, 100), which is (150, 250). The same point must be both grabbed and
    // painted.
    EXPECT_FALSE(canvas.handleUnder({150, 250}, *element).isNone());
    EXPECT_EQ(colorAt({150, 250}), QColor(Qt::white));
}

TEST_F(DrawingTest, PathEditingShowsPointsInPlaceOfHandles)
{
    const auto element = add({100, 100, 200, 200});
    host.background = Qt::blue;
    const auto selected = element->addPoint({120, 120}, Type::pathPoint);
    element->addCurveHandle(selected, {60, 120});
    element->addCurveHandle(element->addPoint({160, 120}, Type::pathPoint), {160, 60});
    element->addPoint({140, 120}, Type::midPoint);
    element->addPoint({200, 200}, Type::shapeHandle);
    select({0});
    canvas.setEditingElement(element);
    settle();
    // Selecting the point comes after settle(), so the check that the screen is up to date covers
    // the redraw that this call asks for.
    canvas.setSelectedControlPoints({selected});

    EXPECT_TRUE(isScreenUpToDate());
    // The element's bottom right corner would carry a selection handle if the path were not being
    // edited.
    EXPECT_EQ(colorAt({300, 300}), QColor(Qt::blue));
    EXPECT_EQ(colorAt({120, 120}), QColor(Qt::red));
    EXPECT_TRUE(isNear(colorAt({60, 120}), EaselColor::PenTool::fill));
    EXPECT_EQ(colorAt({160, 120}), QColor(Qt::white));
    // This curve handle belongs to the unselected point at (160, 120), so it stays hidden, while
    // the one at (60, 120) shows because its point is selected.
    EXPECT_EQ(colorAt({160, 60}), QColor(Qt::blue));
    EXPECT_EQ(colorAt({140, 120}), QColor(Qt::white));
    EXPECT_TRUE(isNear(colorAt({200, 200}), EaselColor::ControlPoint::blueFill));

    canvas.setEditingMode(EaselEditingMode::Pen);
    canvas.setEditingElement(element);
    EXPECT_EQ(colorAt({140, 120}), QColor(Qt::blue)) << "the pen tool hides mid points";
}

TEST_F(DrawingTest, CornerPinsSpanAQuadrilateralFromTheTopLeftOne)
{
    const auto element = add({0, 0, 10, 10});
    // This pin comes before the top left one and must not count. Taking the first four pins
    // instead would fill the triangle (200, 100), (200, 200), (500, 100), which holds the white
    // point checked at (250, 110).
    element->addPoint({500, 100}, Type::cornerPin);
    element->addPoint({100, 100}, Type::cornerPin, EaselControlPoint::topLeftUUID());
    for (const QPointF corner : {QPointF(200, 100), {200, 200}, {100, 200}})
        element->addPoint(corner, Type::cornerPin);
    // The index -1 names no element and must be passed over without losing the valid one after it.
    select({-1, 0});
    EXPECT_TRUE(isNear(colorAt({150, 150}), QColor(255, 102, 255)));
    EXPECT_EQ(colorAt({250, 110}), QColor(Qt::white));
}

TEST_F(DrawingTest, PartialRedrawsLeaveNoSeams)
{
    canvas.setIsGridShowing(true);
    canvas.setGridColor(Qt::black);
    // An uneven zoom puts edges between pixels: 100.4 × 1.07 is about 107.43. Edges of redrawn
    // strips then cut through antialiased pixels, where a seam would show.
    canvas.setMagnificationFactor(1.07);
    add({100.4, 100.4, 200, 200})->borderAlpha = 1;
    select({0});
    settle();
    for (int step = 0; step < 120; ++step)
        view()->repaint(step * 7, step * 5, 23, 200);
    // Columns one point wide step across the element's left edge, from 4 points before it to 4
    // after.
    for (int offset = -4; offset <= 4; ++offset)
        view()->repaint(inView({100.4, 0}).x() + offset, 0, 1, 800);
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(DrawingTest, FixedGuidelineOptionsRedrawTheLinesAcrossTheMargins)
{
    host.fixedGuidelines = {std::make_shared<TestGuideline>(QZRulerGuidelineOrientation::vertical, 100),
                            std::make_shared<TestGuideline>(QZRulerGuidelineOrientation::horizontal, 100)};
    // Makes sure that the lines are really absent from the screen, so that the next check passes
    // only if setting the colour redraws them.
    ASSERT_FALSE(isScreenUpToDate()) << "nothing has marked the new lines yet";
    canvas.setFixedGuidelineColor(Qt::red);
    EXPECT_TRUE(isScreenUpToDate());
    canvas.setAlwaysShowFixedGuidelines(false);
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(DrawingTest, TranslucentCanvasShowsTheSurroundThrough)
{
    host.background = QColor(255, 255, 255, 128);
    canvas.setIsDarkAppearance(true);
    view()->repaint();
    EXPECT_TRUE(isScreenUpToDate());
    // White at alpha 128 over the black surround gives 255 × 128 / 255 = 128 in each channel.
    EXPECT_TRUE(isNear(colorAt({400, 300}), QColor(128, 128, 128)));
}

TEST_F(DrawingTest, UndoRepaintsWhatItsStepsChanged)
{
    const auto element = add({0, 0, 50, 50});
    // The step moves the element without telling the canvas, so undoing itself has to bring about
    // the redraw of the old place, the new place and the handles.
    host.history.registerUndo(element.get(), [](TestElement &target) { target.setBounds({300, 300, 70, 70}); });
    select({0});
    settle();
    host.history.undo();
    EXPECT_TRUE(isScreenUpToDate());
}

TEST(GridTest, ListsOnlyLinesThatAreFarEnoughApart)
{
    using Lines = QList<double>;
    EXPECT_EQ(QZGrid(100, 4).majorLines(-100, 200, 1), (Lines{-100, 0, 100, 200}));
    // Both ends of the range count, and lines that fall on a major one, here 0 and 100, are left
    // out.
    EXPECT_EQ(QZGrid(100, 4).minorLines(-25, 125, 1), (Lines{-25, 25, 50, 75, 125}));
    // Minor lines are 100 / 4 = 25 apart, which at a zoom of 0.2 is 5 points on screen: too close
    // to be listed.
    EXPECT_EQ(QZGrid(100, 4).minorLines(0, 100, 0.2), Lines());
    EXPECT_EQ(QZGrid(100, 1).minorLines(0, 100, 1), Lines());
    // So many subdivisions would make an endless list if the lines were built before their
    // distance is checked.
    EXPECT_EQ(QZGrid(100, qint64(1) << 62).minorLines(0, 100, 64), Lines());
    // Spacings that are too small, zero, negative or not a number all act as 5. At zoom 1 that is
    // still too close, and at 1.01 the distance of 5.05 points is enough.
    for (const double spacing : {2.0, 0.0, -7.0, qQNaN()}) {
        EXPECT_EQ(QZGrid(spacing, 1).majorLines(0, 10, 1), Lines());
        EXPECT_EQ(QZGrid(spacing, 1).majorLines(0, 10, 1.01), (Lines{0, 5, 10}));
    }
}

TEST(GridTest, MinorLinesAreDottedByScreenPointsAtAnyPixelRatio)
{
    for (const int ratio : {1, 2}) {
        QImage image(100 * ratio, 100 * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(4, 4);
        QZGrid(20, 2).draw(painter, {0, 0, 25, 25}, 4, Qt::black);

        // Takes points and multiplies by the ratio, because QImage::pixel() counts device pixels.
        const auto isInked = [&](int x, int y) { return qGray(image.pixel(x * ratio, y * ratio)) < 220; };
        // Major lines are 20 × 4 = 80 points apart and solid, so neighbouring points are both
        // inked. Minor ones lie at 40 and are inked at point 10 but not at 11.
        EXPECT_TRUE(isInked(80, 10) && isInked(80, 11) && isInked(10, 80) && isInked(11, 80));
        EXPECT_TRUE(isInked(40, 10) && isInked(10, 40));
        EXPECT_FALSE(isInked(40, 11) || isInked(11, 40) || isInked(42, 10));
    }
}

TEST(GridTest, ARedrawOfPartOfTheGridPaintsWhatARedrawOfAllOfItDoes)
{
    for (const int ratio : {1, 2}) {
        // Zooms at which lines fell a level apart where a redraw's edge lay beside them.
        for (const double magnification : {0.28696, 0.3162, 0.33082, 0.522116, 1.48393}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", magnification " << magnification);
            const auto drawn = [&](const QRect &dirty) {
                QImage image(QSize(300, 200) * ratio, QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                QPainter painter(&image);
                // The clip is set before the painter is moved and scaled, so it is read in points
                // of the image. The same area is then mapped back to canvas coordinates for the
                // grid.
                painter.setClipRect(dirty);
                painter.translate(17.3, 9.6);
                painter.scale(magnification, magnification);
                const QRectF inCanvas = painter.transform().inverted().mapRect(QRectF(dirty));
                QZGrid(100, 4).draw(painter, inCanvas, magnification, QColor(240, 160, 90));
                return image;
            };
            const QImage whole = drawn({0, 0, 300, 200});
            for (const QRect part : {QRect(141, 47, 100, 120), QRect(3, 101, 297, 9), QRect(77, 0, 1, 200)}) {
                // QImage::copy() takes device pixels, so the part is scaled by the ratio first.
                const QRect pixels(part.topLeft() * ratio, part.size() * ratio);
                EXPECT_EQ(drawn(part).copy(pixels), whole.copy(pixels)) << part.x() << ", " << part.y();
            }
        }
    }
}

TEST(ChromePaintingTest, PenPreviewStartsAtTheLastAnchorAlongItsOutgoingHandle)
{
    TestElement path;
    path.addPoint({100, 100}, Type::pathPoint);
    const auto anchor = path.addPoint({10, 10}, Type::pathPoint);
    // The mid point is added last but is no anchor: the preview must start at (10, 10) all the
    // same.
    path.addPoint({55, 55}, Type::midPoint);
    const auto band = [&] {
        return picture([&](DrawingContext &context) { drawPenToolRubberBand(context.painter(), path, {110, 10}, 1); });
    };
    EXPECT_TRUE(isNear(band().pixelColor(60, 10), EaselColor::PenTool::stroke));

    path.addCurveHandle(anchor, {10, 90});
    EXPECT_EQ(band().pixelColor(60, 10), QColor(Qt::white));
    // The curve is a cubic from (10, 10) by way of (10, 90) to the pointer at (110, 10), which
    // also serves as the second control point. Halfway, x = (10 + 30 + 330 + 110) / 8 = 60 and y =
    // (10 + 270 + 30 + 10) / 8 = 40.
    EXPECT_LT(band().pixelColor(60, 39).lightness(), 200);

    const QImage handles = picture([&](DrawingContext &context) { drawPenToolHandles(context.painter(), path, 1); });
    EXPECT_TRUE(isNear(handles.pixelColor(10, 90), EaselColor::PenTool::fill));
}

TEST(ChromePaintingTest, AControlPointIsTheSameCircleAtEveryScaleAndLeavesThePainterAsItWas)
{
    TestElement element;
    const QPointF center(20.3, 20.6);
    element.addPoint(center, Type::shapeHandle);
    for (const double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        QImage image(QSize(40, 40) * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own, so that it has finished with the image
            // before pixels are read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(0.5, 0);
            const QTransform world = painter.worldTransform();
            drawCustomHandles(painter, element, 1);
            EXPECT_EQ(painter.worldTransform(), world);
        }
        // In points from the centre: the fill within the stroke, the stroke of a point about the radius of 3.5, and
        // nothing beyond.
        const auto at = [&](double dx, double dy) {
            // The 0.5 is the painter's own shift to the right, which has to be added before
            // scaling to pixels.
            return image.pixelColor(((center + QPointF(0.5 + dx, dy)) * scale).toPoint());
        };
        EXPECT_TRUE(isNear(at(0, 0), EaselColor::ControlPoint::blueFill));
        EXPECT_TRUE(isNear(at(-2, 0), EaselColor::ControlPoint::blueFill));
        for (const QPointF edge : {QPointF(3.5, 0), {-3.5, 0}, {0, 3.5}, {0, -3.5}}) {
            EXPECT_LT(at(edge.x(), edge.y()).lightness(), 160) << edge.x() << ", " << edge.y();
            EXPECT_EQ(at(edge.x() * 1.6, edge.y() * 1.6), QColor(Qt::white)) << edge.x() << ", " << edge.y();
        }
    }
}

TEST(ChromePaintingTest, MarqueeIsDrawnWhereOnlyItsOutlineIsDirty)
{
    const QImage image = picture([](DrawingContext &context) {
        context.painter().fillRect(0, 0, 120, 120, Qt::black);
        // The dirty area ends at x = 20 and touches only the left outline, which falls just
        // outside the rectangle. The fill at (50, 50) must appear even so: 51 is a fifth of 255,
        // white at 20 percent over black.
        drawMarquee(context.painter(), {20, 20, 60, 60}, {0, 0, 20, 120}, false, 1);
    });
    EXPECT_GT(image.pixelColor(19, 50).lightness(), 100);
    EXPECT_TRUE(isNear(image.pixelColor(50, 50), QColor(51, 51, 51)));
}

} // namespace
} // namespace qz::test
