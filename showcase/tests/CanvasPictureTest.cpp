#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselElementHit.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselControlPoint.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/shapes/ArrowShapes.h>
#include <figura/shapes/QZShapePolygon.h>
#include <figura/shapes/QZShapeRoundedRectangle.h>
#include <figura/shapes/QZShapeStar.h>
#include <figura/text/QZTextListType.h>
#include <outside/sundry/QZImageFilter.h>
#include <platform/Rect.h>
#include <platform/drawing/ImageCache.h>
#include <platform/tests/Levels.h>
#include <showcase/ElementStyles.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>

namespace qz::test {
namespace {

using showcase::SlideElementPtr;
using showcase::SlideElements;

/// Around the pixels in which two images of the same size differ.
QRect differingArea(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return first.rect() | second.rect();
    QRect area;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// Opaque, as the window's pixels are.
constexpr QRgb spoilColor = qRgb(1, 254, 3);

/// A shape of @p type that the sample picture fills, stretched to its frame, with no stroke.
SlideElementPtr pictureFilled(QZShapeType type, const QRectF &frame)
{
    const SlideElementPtr element = showcase::makeShape(type, frame);
    showcase::fillWithMedia(*element, showcase::SampleMedia::picture);
    element->fill()->mediaData()->mediaFill()->imageProperties()->setScaleBehavior(QZScaleBehavior::scaleToFill);
    element->stroke()->setEnabled(false);
    return element;
}

/// The canvas keeps a picture of its elements. What it shows from it must be what it would paint afresh.
class CanvasPictureTest : public WindowFixture
{
protected:
    EaselDocumentView &view() { return *canvas.canvasView(); }

    /// What the window holds of the canvas.
    QImage shown() { return shownOf(view()); }
    QImage paintedAfresh()
    {
        view().setKeepsPicture(false);
        const QImage image = shown();
        view().setKeepsPicture(true);
        return image;
    }
    /// What the window shows against what the canvas paints afresh, within the tolerance of levels.
    void expectShownAsAfresh(const std::string &what);
    /// Shows @p element alone on the slide and opens its scale editor by a double-click on its middle.
    void openScaleEditorOn(const SlideElementPtr &element)
    {
        slide.reset({.elements = {element}});
        shown();
        doubleClick(element->bounds().center());
        ASSERT_TRUE(canvas.customScaleEditor());
    }
    /// Closes the scale editor by Escape, and checks what shows then.
    void closeScaleEditor(const std::string &what)
    {
        press(Qt::Key_Escape);
        ASSERT_FALSE(canvas.customScaleEditor());
        expectShownAsAfresh(what);
    }
    /// Fills a rectangle of the window's pixels, in view points, with a colour that no drawing makes, and repaints it
    /// alone. Only pixels that lie wholly inside it are spoilt, so that none is left to a neighbouring repaint.
    QImage repaintedAlone(const QRect &rect)
    {
        settle();
        QImage &store = *static_cast<QImage *>(window.backingStore()->paintDevice());
        const double ratio = store.devicePixelRatio();
        const QRectF inWindow = QRectF(rect.intersected(view().rect()).translated(view().mapTo(&window, QPoint())));
        const QRect spoilt(
            QPoint(int(std::ceil(inWindow.left() * ratio)), int(std::ceil(inWindow.top() * ratio))),
            QPoint(int(std::floor(inWindow.right() * ratio)) - 1, int(std::floor(inWindow.bottom() * ratio)) - 1));
        for (int y = spoilt.top(); y <= spoilt.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(store.scanLine(y)) + spoilt.left(), spoilt.width(), spoilColor);
        view().repaint(rect);
        return shown();
    }
    /// A redraw of everything, which copies all from the picture, against one that paints all anew. Edits made
    /// straight on the model tell the canvas nothing, as a host may do before it calls update().
    void expectFresh(const QString &what)
    {
        shown();
        view().update();
        const QImage fromPicture = shown();
        EXPECT_EQ(differingArea(fromPicture, paintedAfresh()), QRect()) << "after " << what.toStdString();
    }

    /// The elements that offer a drawing revision.
    SlideElements shapes()
    {
        SlideElements found;
        for (const SlideElementPtr &element : elements()) {
            if (element->drawingRevision())
                found.append(element);
        }
        return found;
    }
};

/// Keeps a caret from blinking until the answer goes: a caret that blinks would differ between two captures of the
/// window.
[[nodiscard]] auto steadyCaret()
{
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    hints.setCursorFlashTime(0);
    return qScopeGuard([&hints, flashTime] { hints.setCursorFlashTime(flashTime); });
}

TEST_F(CanvasPictureTest, ServesTheDeviceThatItPaintsAndChangesWithEachKindOfElement)
{
    ASSERT_FALSE(shapes().isEmpty());
    EXPECT_TRUE(element("Hint")->drawingRevision()) << "text";
    EXPECT_TRUE(element("Picture")->drawingRevision()) << "media";

    const SlideElements candidates = shapes();
    const SlideElementPtr shape = *std::ranges::find(
        candidates, QZGraphicFillType::color, [](const SlideElementPtr &found) { return found->fill()->type(); });
    const std::optional<size_t> revision = shape->drawingRevision();
    shape->stroke()->setWidth(shape->stroke()->width() + 1);
    EXPECT_NE(shape->drawingRevision(), revision);
    shape->stroke()->setWidth(shape->stroke()->width() - 1);
    EXPECT_EQ(shape->drawingRevision(), revision) << "the same drawing, the same revision";

    const QImage before = shown();
    EXPECT_TRUE(before == paintedAfresh());
    shape->fill()->colorData()->setColor(Qt::magenta);
    view().update();
    EXPECT_FALSE(shown() == before) << "a change that only an update() reports";
    expectFresh("a fill");
}

TEST_F(CanvasPictureTest, EditsThatKeepTheBoundsStillShow)
{
    const SlideElementPtr shape = shapes().front();
    shape->stroke()->setEnabled(true);
    shape->stroke()->setWidth(4);
    shape->shadow()->setEnabled(true);
    shape->path()->setShape(nullptr);
    expectFresh("the set-up");
    const struct
    {
        const char *edit;
        std::function<void()> change;
    } cases[] = {
        {"a stroke colour", [&] { shape->stroke()->setColor(Qt::magenta); }},
        {"a shadow colour", [&] { shape->shadow()->setColor(Qt::green); }},
        {"a point moved inside the box",
         [&] {
             const QZBezierPointPtr &point = shape->path()->pathPoints().at(1);
             point->setPoint((point->point() + QPointF(0.5, 0.5)) / 2);
         }},
    };
    for (const auto &[edit, change] : cases) {
        const QRectF bounds = shape->drawingBounds(true);
        const QImage before = shown();
        change();
        EXPECT_EQ(shape->drawingBounds(true), bounds) << edit;
        view().update();
        EXPECT_FALSE(shown() == before) << edit;
        expectFresh(edit);
    }
}

/// How far two images of the same size lie apart: the largest difference of a channel, and where it is.
struct Difference
{
    int worst = 0;
    QPoint at;
    int pixels = 0; ///< Pixels that differ by more than the tolerance.
    QRect area;     ///< Around them.
};

Difference difference(const QImage &first, const QImage &second, int tolerance)
{
    Difference found;
    if (first.size() != second.size() || first.format() != second.format()) {
        found.worst = 255;
        found.area = first.rect() | second.rect();
        return found;
    }
    for (int y = 0; y < first.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            if (a[x] == b[x])
                continue;
            const int level = test::channelDifference(a[x], b[x]);
            if (level > found.worst)
                found = {level, QPoint(x, y), found.pixels, found.area};
            if (level > tolerance) {
                ++found.pixels;
                found.area |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

std::ostream &operator<<(std::ostream &stream, const Difference &found)
{
    const QRect &area = found.area;
    return stream << found.pixels << " pixels differ by more than the tolerance, within " << area.x() << ", "
                  << area.y() << ", " << area.width() << " x " << area.height() << "; the worst by " << found.worst
                  << " levels at " << found.at.x() << ", " << found.at.y();
}

/// Where a region of the view lies, for a failure's message.
std::string described(const QRegion &region)
{
    const QRect around = region.boundingRect();
    return QString("%1 rectangles within %2, %3, %4 x %5")
        .arg(region.rectCount())
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height())
        .toStdString();
}

/// Levels that a drawing may differ by from another of the same state.
constexpr int levelTolerance = 2;

void CanvasPictureTest::expectShownAsAfresh(const std::string &what)
{
    // What shows is taken before painting afresh, which repaints the whole view and so mends whatever an edit left
    // stale.
    const QImage step = shown();
    const Difference found = difference(step, paintedAfresh(), levelTolerance);
    EXPECT_EQ(found.pixels, 0) << what << ": " << found;
}

/// Gathers what the view's repaints paint anew below the overlay for as long as it lives.
class RepaintWatch : public QObject
{
public:
    explicit RepaintWatch(EaselDocumentView &view)
        : m_view(view)
    {
        view.installEventFilter(this);
    }
    QRegion area() const { return m_paints > 0 ? m_area + m_view.repaintedArea() : QRegion(); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The view still holds what the repaint before this one painted.
        if (event->type() == QEvent::Paint && m_paints++ > 0)
            m_area += m_view.repaintedArea();
        return false;
    }

private:
    EaselDocumentView &m_view;
    int m_paints = 0;
    QRegion m_area;
};

TEST_F(CanvasPictureTest, ADragStepShowsWhatAWholeRepaintDoesAndPaintsNothingBeneathTheDraggedAnew)
{
    // The picture lies behind the video and the badge and in front of the glow, and its shadow falls on both.
    const QPointF start = centerOf("Picture");
    const QPointF offsets[] = {{-40, 25}, {-90.5, 60.25}, {-130.75, 80.5}, {-60, 30}, {-61.25, 30.5}};
    shown();
    mouseDown(start);
    for (int k = 0; k < int(std::size(offsets)); ++k) {
        QImage step;
        QRegion repainted;
        int paints = 0;
        {
            const RepaintWatch watch(view());
            mouseMove(start + offsets[k]);
            step = shown();
            repainted = watch.area();
            paints = watch.paints();
        }
        // The first step takes the picture out of the kept one, where it lay until then.
        EXPECT_EQ(repainted.isEmpty(), k > 0) << "step " << k;
        // The position fields of the translucent toolbar change too, and the canvas beneath them repaints with the
        // moved area rather than on its own. A step that moves nothing by a device pixel may repaint nothing.
        EXPECT_LE(paints, 1) << "step " << k;
        const Difference found = difference(step, paintedAfresh(), levelTolerance);
        EXPECT_EQ(found.pixels, 0) << "step " << k << ": " << found;
        // Once more from the picture, so that the next step repaints only what it changes.
        shown();
    }
    mouseUp(start + offsets[std::size(offsets) - 1]);
    EXPECT_NE(element("Picture")->bounds().center(), start);
    expectFresh("the end of a drag");
}

TEST_F(CanvasPictureTest, TheMediaOfATurnedFrameShowsWholeOnceItsScaleEditorOpens)
{
    // A wide frame that a picture fills, so that the picture reaches well beyond it above and below, and turned, so
    // that its corners reach beyond the upright box of its own rectangle too.
    slide.reset({});
    canvas.setMagnificationFactor(0.5);
    const SlideElementPtr framed = pictureFilled(QZShapeType::rectangle, {500, 400, 700, 150});
    for (const double rotation : {30.0, 300.0}) {
        framed->setRotation(rotation);
        ASSERT_NO_FATAL_FAILURE(openScaleEditorOn(framed));
        const std::string turned = "Turned by " + std::to_string(rotation);
        expectShownAsAfresh(turned);
        ASSERT_NO_FATAL_FAILURE(closeScaleEditor(turned + ", once closed"));
    }
}

TEST_F(CanvasPictureTest, TheMediaOfATurnedStarShowsWholeWhileItsScaleEditorMovesIt)
{
    // A star's outline reaches further below the middle of its frame than above, so that its media, turned with the
    // frame, does not turn about the middle of its own rectangle.
    slide.reset({});
    canvas.setMagnificationFactor(0.5);
    for (const double rotation : {60.0, 200.0}) {
        const SlideElementPtr star = pictureFilled(QZShapeType::star, {500, 300, 500, 400});
        star->setRotation(rotation);
        ASSERT_NO_FATAL_FAILURE(openScaleEditorOn(star));
        const QPointF start = star->bounds().center();
        const std::string turned = "Turned by " + std::to_string(rotation);
        expectShownAsAfresh(turned);
        const QRectF media = star->sourceBounds();
        mouseDown(start);
        for (int k = 1; k <= 3; ++k) {
            mouseMove(start + QPointF(90, 50) * k);
            expectShownAsAfresh(turned + ", move " + std::to_string(k));
        }
        mouseUp(start + QPointF(90, 50) * 3);
        EXPECT_EQ(star->sourceBounds(), media.translated(270, 150)) << turned;
        ASSERT_NO_FATAL_FAILURE(closeScaleEditor(turned + ", once closed"));
    }
}

TEST_F(CanvasPictureTest, TheTranslucentMediaOfAScaleEditorShowsAlikeInARepaintOfPartOfIt)
{
    // Translucent, so that the media is drawn on an image of its own, turned and scaled, so that Qt samples it along
    // each row from where the row starts.
    slide.reset({});
    canvas.setMagnificationFactor(0.5);
    const SlideElementPtr framed = pictureFilled(QZShapeType::rectangle, {500, 400, 700, 150});
    framed->setRotation(30);
    framed->setOpacity(0.8);
    ASSERT_NO_FATAL_FAILURE(openScaleEditorOn(framed));
    const QPoint middle = canvas.scrollView()->documentToView().map(framed->bounds().center()).toPoint();
    for (const QRect &part :
         {QRect(middle + QPoint(-37, -23), QSize(101, 77)), QRect(middle + QPoint(13, 5), QSize(61, 90))}) {
        const QImage partly = repaintedAlone(part);
        const Difference found = difference(partly, paintedAfresh(), levelTolerance);
        EXPECT_EQ(found.pixels, 0) << "Repainted alone from " << part.x() << ", " << part.y() << ": " << found;
    }
}

TEST_F(CanvasPictureTest, TheMediaOfAScaleEditorShowsWhereItIsDraggedOffItsFrame)
{
    slide.reset({});
    canvas.setMagnificationFactor(0.5);
    const SlideElementPtr framed = pictureFilled(QZShapeType::rectangle, {500, 400, 700, 150});
    ASSERT_NO_FATAL_FAILURE(openScaleEditorOn(framed));
    const QPointF start = framed->bounds().center();
    drag(start, start + QPointF(0, 750));
    ASSERT_FALSE(intersects(framed->sourceBounds(), framed->bounds()));
    expectShownAsAfresh("Once dragged off");
    view().update();
    expectShownAsAfresh("Once dragged off, redrawn");
    ASSERT_NO_FATAL_FAILURE(closeScaleEditor("Once closed"));
}

TEST_F(CanvasPictureTest, ATurnedElementWhoseTextIsEditedInPlaceShowsUprightWithAllOfItsShadow)
{
    // While its text is edited the element shows upright, and its wide shadow reaches beyond where the turned one's
    // does.
    slide.reset({});
    canvas.setMagnificationFactor(0.83);
    const SlideElementPtr box = showcase::makeShape(QZShapeType::roundedRectangle, {600, 400, 558, 113});
    showcase::fillWithGradient(*box, QColor::fromHsv(210, 200, 220), QColor::fromHsv(30, 200, 220));
    box->stroke()->setEnabled(true);
    box->stroke()->setWidth(1.75);
    box->shadow()->setEnabled(true);
    box->shadow()->setRadius(35.37);
    box->shadow()->setOffset(34.37);
    box->shadow()->setAngle(290);
    const auto steady = steadyCaret();
    for (const double rotation : {30.0, 161.7, 300.0}) {
        box->setRotation(rotation);
        // Another element, so that the canvas keeps a picture while the box is edited.
        slide.reset({.elements = {box, showcase::makeShape(QZShapeType::ellipse, {100, 100, 50, 50})}});
        shown();
        doubleClick(box->bounds().center());
        ASSERT_EQ(canvas.textEditingElement(), box);
        const std::string turned = "Turned by " + std::to_string(rotation);
        expectShownAsAfresh(turned);
        type("Words");
        expectShownAsAfresh(turned + ", after typing");
        press(Qt::Key_Escape);
        ASSERT_FALSE(canvas.textEditingElement());
        expectShownAsAfresh(turned + ", once editing ends");
    }
}

TEST_F(CanvasPictureTest, ATurnedTextBoxThatGrowsAsItsTextIsTypedInPlaceShowsAllOfItsUprightShadow)
{
    // A long box turned a quarter, which follows its text's height: while edited it shows upright, and the shadow of
    // the line that typing adds falls beside the editor, far from the turned frame.
    slide.reset({});
    canvas.setMagnificationFactor(0.5);
    const SlideElementPtr box = showcase::makeText({500, 500, 1000, 40}, "Words",
                                                   showcase::textStyle(24, QFont::Normal, Qt::white, Qt::AlignLeft));
    box->text()->setScaleBehavior(QZTextScaleBehavior::fitHeightToText);
    box->text()->usedRect(std::nullopt, true);
    showcase::fillWithColor(*box, showcase::colors::blue);
    box->shadow()->setEnabled(true);
    box->shadow()->setRadius(4);
    box->shadow()->setOffset(40);
    box->shadow()->setAngle(330);
    box->setRotation(90);
    const auto steady = steadyCaret();
    // Another element, so that the canvas keeps a picture while the box is edited.
    slide.reset({.elements = {box, showcase::makeShape(QZShapeType::ellipse, {100, 100, 50, 50})}});
    shown();
    doubleClick(box->bounds().center());
    ASSERT_EQ(canvas.textEditingElement(), box);
    const double height = box->bounds().height();
    press(Qt::Key_Return);
    type("More words");
    ASSERT_GT(box->bounds().height(), height);
    expectShownAsAfresh("After typing");
}

TEST_F(CanvasPictureTest, ThePageAndItsShadowShowInARectangleRepaintedAlone)
{
    // Rectangles across each edge of the page and its shadow, with their own sides at every fraction of a pixel, and
    // small ones whose top cuts the shadow's right side where it meets its lower corner. The zooms put the page's
    // edges at several fractions of a point, where pieces of a shadow drawn in points would meet inside a pixel at a
    // fractional scale, and a cut through one of them would change which pixels it covers.
    slide.reset({});
    // On a light ground, where the shadow shows.
    canvas.setIsDarkAppearance(false);
    for (const double zoom : {0.3, 0.3286, 0.3728}) {
        canvas.setMagnificationFactor(zoom);
        const QRectF page = QRectF(canvas.scrollView()->mapFromDocument({0, 0}),
                                   canvas.scrollView()->mapFromDocument(
                                       QPointF(showcase::Slide::size.width(), showcase::Slide::size.height())));
        const QImage afresh = paintedAfresh();
        for (int k = 0; k < 12; ++k) {
            const QSize size(31 + k * 3, 23 + k);
            const QRect rects[] = {QRect(page.bottomLeft().toPoint() + QPoint(20 + k * 7, k - 9), size),
                                   QRect(page.topRight().toPoint() + QPoint(k - 9, 15 + k * 5), size),
                                   QRect(page.bottomRight().toPoint() + QPoint(k - 13, k - 11), size),
                                   QRect(page.bottomLeft().toPoint() + QPoint(k - 12, 2 - k), size),
                                   QRect(page.bottomRight().toPoint() + QPoint(-4, k - 24), QSize(10 + k % 7, 16))};
            for (const QRect &rect : rects) {
                // From a whole repaint, so that each rectangle shows only what it leaves.
                view().update();
                const Difference found = difference(repaintedAlone(rect), afresh, 0);
                EXPECT_EQ(found.pixels, 0) << "The rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                           << " x " << rect.height() << " at the zoom " << zoom << ": " << found;
            }
        }
    }
}

QColor anyColor(QRandomGenerator &random)
{
    return QColor::fromHsv(random.bounded(360), 200, 220, 128 + random.bounded(128));
}

/// A frame that lies at least in part on the slide.
QRectF anyRect(QRandomGenerator &random)
{
    const double width = 8 + random.bounded(600.0), height = 8 + random.bounded(400.0);
    return QRectF(random.bounded(1920.0 - width / 2) - width / 4, random.bounded(1080.0 - height / 2) - height / 4,
                  width, height);
}

/// A shape of any type, or an outline of four curves.
SlideElementPtr anyShape(QRandomGenerator &random)
{
    using namespace showcase;
    if (random.bounded(4) != 0)
        return makeShape(allShapeTypes.at(random.bounded(int(allShapeTypes.size()))), anyRect(random));
    const SlideElementPtr element = makePath(QPointF());
    element->setBounds(anyRect(random));
    const auto curve = [&](double x, double y) {
        return std::make_shared<QZBezierPoint>(QPointF(x, y), QPointF(x - 0.2, y), QPointF(x + 0.2, y));
    };
    element->path()->setAll({curve(0, 1), curve(0.3, 0), curve(0.6, 1), curve(1, random.bounded(1.0))});
    element->path()->setIsClosed(random.bounded(2));
    return element;
}

void flip(QZSlideElement &element, bool horizontally);

/// Parameters of its own for a shape of the catalogue that has them: a star's tips and inner radius, a polygon's
/// sides, a rounded rectangle's corners and the head of an arrow.
void giveAnyParameters(QZSlideElement &element, QRandomGenerator &random)
{
    if (!element.path()->shape())
        return;
    const std::shared_ptr<QZShape> shape = element.path()->shape()->copy();
    if (auto *star = dynamic_cast<QZShapeStar *>(shape.get())) {
        star->numberOfPoints = 3 + random.bounded(18);
        star->innerRadius = 0.05 + random.bounded(0.95);
    } else if (auto *polygon = dynamic_cast<QZShapePolygon *>(shape.get())) {
        polygon->numberOfSides = 3 + random.bounded(18);
    } else if (auto *rounded = dynamic_cast<QZShapeRoundedRectangle *>(shape.get())) {
        rounded->setRoundness(random.bounded(0.5));
    } else if (auto *arrow = dynamic_cast<ArrowShape *>(shape.get())) {
        arrow->updateParameters(QPointF(random.bounded(1.0), random.bounded(0.5)), 0);
    } else {
        return;
    }
    element.path()->setShape(shape);
}

/// Mirrors the outline horizontally, vertically or both.
void flipAnyWay(QZSlideElement &element, QRandomGenerator &random)
{
    const int way = random.bounded(3);
    if (way != 1)
        flip(element, true);
    if (way != 0)
        flip(element, false);
}

/// A rotation, at times by a quarter turn or a half.
double anyRotation(QRandomGenerator &random)
{
    return random.bounded(4) == 0 ? 90.0 * random.bounded(4) : random.bounded(360.0);
}

/// What a host's filter may make of a picture.
class SwappingRedAndBlue : public QZImageFilter
{
public:
    QImage filteredImage(const QImage &image) override { return image.rgbSwapped(); }
};

/// Places the picture of a media fill at random: by any scale behaviour, or in a rectangle and at a turn of its own.
/// The flips and the turn of the file, which the canvas leaves to the host, and the inverted alpha come at random too.
void placeAnyway(QZMediaFillImageProperties &properties, const QRectF &bounds, QRandomGenerator &random)
{
    properties.setScaleBehavior(allScaleBehaviors.at(random.bounded(int(allScaleBehaviors.size()))));
    if (properties.scaleBehavior() == QZScaleBehavior::customScale) {
        properties.setCustomImageBounds(
            bounds.adjusted(-random.bounded(bounds.width() / 2), -random.bounded(bounds.height() / 2),
                            random.bounded(bounds.width() / 2), random.bounded(bounds.height() / 2)));
        properties.setCustomImageRotation(random.bounded(2) ? random.bounded(360.0) : 0);
    }
    properties.setFlippedHorizontally(random.bounded(3) == 0);
    properties.setFlippedVertically(random.bounded(3) == 0);
    properties.setNativeRotation(allNativeRotations.at(random.bounded(int(allNativeRotations.size()))));
    properties.setAlphaInverted(random.bounded(4) == 0);
}

/// A fill of any kind of media: mostly a picture or the frame of a video, at times through a filter, and otherwise
/// audio, a live source or web content, of which nothing shows.
void fillWithAnyMedia(QZSlideElement &element, QRandomGenerator &random)
{
    using enum QZMediaFillType;
    std::shared_ptr<QZMediaFill> media;
    switch (random.bounded(8)) {
    case 0:
        media = showcase::makeSampleMediaFill(showcase::SampleMedia::audio);
        break;
    case 1:
        media = QZMediaFill::create(random.bounded(2) ? liveVideo : webContent);
        break;
    case 2:
    case 3:
        media = showcase::makeSampleMediaFill(showcase::SampleMedia::video);
        break;
    default:
        media = showcase::makeSampleMediaFill(showcase::SampleMedia::picture);
        break;
    }
    if ((media->type() == image || media->type() == video) && random.bounded(3) == 0)
        media->setFilter(std::make_shared<SwappingRedAndBlue>());
    element.fill()->setType(QZGraphicFillType::media);
    element.fill()->mediaData()->setMediaFill(media);
    if (QZMediaFillImageProperties *properties = element.fill()->imageProperties())
        placeAnyway(*properties, element.bounds(), random);
}

/// Attributes of a stretch of text: any size, weight and slant, colour, outline, underline, kerning and shadow.
TextAttributes anyTextAttributes(QRandomGenerator &random)
{
    QFont font = systemFontOfSize(6 + random.bounded(random.bounded(4) == 0 ? 90 : 40));
    constexpr QFont::Weight weights[] = {QFont::Light, QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::Black};
    font.setWeight(weights[random.bounded(int(std::size(weights)))]);
    font.setItalic(random.bounded(4) == 0);
    TextAttributes attributes{.font = font, .foregroundColor = anyColor(random)};
    if (random.bounded(4) == 0) {
        attributes.strokeWidth = random.bounded(2) ? -random.bounded(8.0) : random.bounded(8.0);
        attributes.strokeColor = anyColor(random);
    }
    if (random.bounded(5) == 0) {
        attributes.underlineStyle = UnderlineStyle::single;
        if (random.bounded(2))
            attributes.underlineColor = anyColor(random);
    }
    if (random.bounded(5) == 0)
        attributes.kerning = random.bounded(12.0) - 3;
    if (random.bounded(5) == 0)
        attributes.shadow =
            TextShadow{{random.bounded(16.0) - 8, random.bounded(16.0) - 8}, random.bounded(12.0), anyColor(random)};
    return attributes;
}

/// How a paragraph is set: any alignment, indents, line height and spacing, and at times as an item of a list.
ParagraphStyle anyParagraphStyle(QRandomGenerator &random)
{
    constexpr Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    ParagraphStyle style{.alignment = alignments[random.bounded(int(std::size(alignments)))]};
    if (random.bounded(3) == 0) {
        style.firstLineHeadIndent = random.bounded(40.0);
        style.headIndent = random.bounded(40.0);
        style.tailIndent = random.bounded(40.0);
    }
    if (random.bounded(3) == 0) {
        style.lineHeightMultiple = 0.7 + random.bounded(1.0);
        style.lineSpacing = random.bounded(10.0);
        style.paragraphSpacingBefore = random.bounded(12.0);
        style.paragraphSpacing = random.bounded(12.0);
    }
    if (random.bounded(5) == 0) {
        const QList<QZTextListMarkerType> markers =
            markerTypes(random.bounded(2) ? QZTextListType::bulleted : QZTextListType::numbered);
        style.textList = textList(markers.at(random.bounded(int(markers.size()))));
    }
    return style;
}

/// One to four paragraphs, some broken into lines within, each of several stretches of their own attributes.
AttributedText anyText(QRandomGenerator &random)
{
    static const QString words[] = {"Lights", "on the water", "at seven", "Tickets", "WAVES", "and",
                                    "1789",   "Ünïcödé",      "fjord",    "gifts",   "—",     "Quiet"};
    AttributedText text;
    const int paragraphs = 1 + random.bounded(4);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        const ParagraphStyle style = anyParagraphStyle(random);
        const int stretches = 1 + random.bounded(4);
        for (int stretch = 0; stretch < stretches; ++stretch) {
            QString string;
            for (int word = 0, count = 1 + random.bounded(6); word < count; ++word)
                string += words[random.bounded(int(std::size(words)))] + ' ';
            if (random.bounded(5) == 0)
                string += QChar::LineSeparator;
            TextAttributes attributes = anyTextAttributes(random);
            attributes.paragraphStyle = style;
            text.append(string, attributes);
        }
        if (paragraph + 1 < paragraphs)
            text.append(QStringLiteral("\n"), text.attributesAt(text.length() - 1));
    }
    return text;
}

/// How a text box places its text: vertically, in capitals or not, shrunk to fit or not, with a shadow or none.
void setAnyTextBox(QZSlideElementText &box, QRandomGenerator &random)
{
    box.setVerticalAlignment(QZVerticalTextAlignment(random.bounded(3)));
    box.setIsAllCaps(random.bounded(5) == 0);
    box.setScaleBehavior(random.bounded(3) ? QZTextScaleBehavior::none : QZTextScaleBehavior::shrinkToFit);
    box.shadow()->setEnabled(random.bounded(4) == 0);
    box.shadow()->setRadius(random.bounded(20.0));
    box.shadow()->setOffset(random.bounded(20.0));
    box.shadow()->setAngle(random.bounded(360.0));
    box.shadow()->setColor(anyColor(random));
}

/// Elements of every kind: shapes of the catalogue with parameters of their own and outlines of curves, text boxes
/// and shapes with text of many paragraphs and styles, fills of a colour, a gradient or any kind of media, strokes
/// from a quarter of a point to 40, shadows, feathers, rotations, flips and opacities. Most documents are small;
/// `count` asks for one of that many elements.
SlideElements randomDocument(QRandomGenerator &random, std::optional<int> count = std::nullopt)
{
    using namespace showcase;
    SlideElements elements;
    const int elementCount = count.value_or(20 + random.bounded(21));
    // Pictures and frames of a video are read and decoded for each fill: a few stand for many.
    int pictures = 0;
    for (int i = 0; i < elementCount; ++i) {
        SlideElementPtr element;
        if (random.bounded(6) == 0) {
            element = makeText(anyRect(random), QStringLiteral("Words %1 and more words").arg(random.generate()),
                               textStyle(8 + random.bounded(60), QFont::Normal, anyColor(random), Qt::AlignLeft));
            if (random.bounded(2))
                element->text()->setTextStorageContents(anyText(random));
        } else {
            element = anyShape(random);
            if (random.bounded(2))
                giveAnyParameters(*element, random);
            element->stroke()->setEnabled(random.bounded(2));
            if (random.bounded(8) == 0)
                element->text()->setTextStorageContents(anyText(random));
        }
        if (random.bounded(4) == 0)
            setAnyTextBox(*element->text(), random);
        element->text()->usedRect(std::nullopt, true);
        switch (random.bounded(5)) {
        case 0:
            fillWithGradient(*element, anyColor(random), anyColor(random));
            element->fill()->gradientData()->setAngle(random.bounded(360.0));
            break;
        case 1:
            if (pictures < 3) {
                ++pictures;
                fillWithAnyMedia(*element, random);
            }
            break;
        default:
            break;
        }
        if (random.bounded(3) == 0)
            element->stroke()->setEnabled(true);
        element->stroke()->setWidth(0.25 + random.bounded(random.bounded(2) ? 4.0 : 40.0));
        element->stroke()->setColor(anyColor(random));
        if (random.bounded(3) == 0) {
            element->shadow()->setEnabled(true);
            element->shadow()->setRadius(random.bounded(4) == 0 ? 100 + random.bounded(200.0) : random.bounded(40.0));
            element->shadow()->setOffset(random.bounded(40.0));
            element->shadow()->setAngle(random.bounded(360.0));
            element->shadow()->setColor(anyColor(random));
            element->shadow()->setOpacity(random.bounded(1.0));
        }
        if (random.bounded(4) == 0) {
            element->feather()->setType(QZGraphicFeatherType(1 + random.bounded(3)));
            element->feather()->setRadius(random.bounded(1.0));
        }
        if (random.bounded(6) == 0)
            flipAnyWay(*element, random);
        if (random.bounded(3) == 0)
            element->setRotation(anyRotation(random));
        if (random.bounded(5) == 0)
            element->setOpacity(random.bounded(1.0));
        element->setName(QString::number(i));
        elements.append(element);
    }
    return elements;
}

/// Upright shapes of one colour each, some translucent, with no stroke, shadow, feather or opacity.
SlideElements plainDocument(QRandomGenerator &random)
{
    SlideElements elements;
    const int count = 12 + random.bounded(19);
    for (int i = 0; i < count; ++i) {
        const SlideElementPtr element = anyShape(random);
        showcase::fillWithColor(*element, anyColor(random));
        element->stroke()->setEnabled(false);
        element->setName(QString::number(i));
        elements.append(element);
    }
    return elements;
}

/// Mirrors the outline within the frame, as a resize past the opposite edge does.
void flip(QZSlideElement &element, bool horizontally)
{
    const auto mirrored = [horizontally](QPointF point) {
        return horizontally ? QPointF(1 - point.x(), point.y()) : QPointF(point.x(), 1 - point.y());
    };
    QZBezierPointList points;
    for (const QZBezierPointPtr &point : element.path()->pathPoints())
        points.append(
            std::make_shared<QZBezierPoint>(mirrored(point->point()), mirrored(point->q0()), mirrored(point->q1())));
    element.path()->setShape(nullptr);
    element.path()->setAll(points);
}

/// What draws at a pixel of the view or within a point of it, front to back, for a failure's message.
std::string elementsAt(const SlideElements &elements, QPointF inDocument)
{
    std::string found =
        QString("; at %1, %2 in the document lie").arg(inDocument.x()).arg(inDocument.y()).toStdString();
    for (const SlideElementPtr &element : elements) {
        if (!containsPoint(outset(element->drawingBounds(true), 1), inDocument))
            continue;
        const QZGraphicShadow &shadow = *element->shadow();
        const QRectF frame = element->bounds();
        found += QString("\n  element %1 of shape %2 in %3, %4, %5 x %6: fill %7, stroke %8, shadow %9, feather %10 of "
                         "%11, rotation %12, opacity %13%14")
                     .arg(element->name())
                     .arg(int(element->path()->shapeType()))
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(int(element->fill()->type()))
                     .arg(element->stroke()->enabled() ? element->stroke()->width() : 0)
                     .arg(shadow.enabled() ? shadow.radius() : -1)
                     .arg(int(element->feather()->type()))
                     .arg(element->feather()->radius())
                     .arg(element->rotation())
                     .arg(element->opacity())
                     .arg(element->text()->textStorage().length() == 0 ? "" : ", text")
                     .toStdString();
    }
    return found;
}

/// Random documents, edited at random. After each edit the kept picture, and a random rectangle repainted alone, must
/// show what a full repaint without the picture does; the canvas must still hold its picture, and an edit that changes
/// one element must repaint only about it. Each seed makes every kind of edit once, in an order of its own, before
/// further ones at random, and each device scale draws edits of its own. Each run is short enough for the sanitizers;
/// QZ_RANDOM_SEED and QZ_RANDOM_STEPS, at the same QT_SCALE_FACTOR, replay one seed or search longer. Edits made as a
/// user makes them through the canvas, by pointer and keys at what the window shows, run in tests of their own, which
/// make each of those once before any kind at random.
class RandomCanvasEditsTest : public CanvasPictureTest, public testing::WithParamInterface<quint32>
{
protected:
    /// With `plainShapes`, the document and its edits keep to upright shapes of one colour each with no effect, which
    /// must come out exact; otherwise they take in every kind of element, effect and edit. A `largeDocument` holds 100
    /// to 150 elements, and takes only a few edits at random, or as many as QZ_RANDOM_STEPS asks.
    void editAtRandom(bool plainShapes, bool throughTheCanvas = false, bool largeDocument = false);
};

/// What an edit changes of what lies below the overlay.
enum class Reach {
    nothing,    ///< Nothing: what it shows lies above the overlay, if anywhere.
    oneElement, ///< One element, which must be repainted alone.
    elements,   ///< Elements or their order, which may repaint more than each's area.
    view,       ///< The whole view.
};

void RandomCanvasEditsTest::editAtRandom(bool plainShapes, bool throughTheCanvas, bool largeDocument)
{
    const quint32 seed =
        qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? qEnvironmentVariable("QZ_RANDOM_SEED").toUInt() : GetParam();
    const int steps = qEnvironmentVariableIsSet("QZ_RANDOM_STEPS") ? qEnvironmentVariable("QZ_RANDOM_STEPS").toInt()
                      : largeDocument                              ? 6
                                                                   : 12;
    const double scale = view().devicePixelRatio();
    // A caret that blinks, in the text edited in place or in a field of the pop-over that an edit left open, would
    // differ between two captures of the window.
    const auto steady = steadyCaret();
    std::cout << "Seed " << seed << " at a device scale of " << scale
              << " (QZ_RANDOM_SEED replays it at the same QT_SCALE_FACTOR)" << std::endl;
    const quint32 seeds[] = {seed, quint32(qRound(scale * 100)),
                             quint32(plainShapes) + 2 * quint32(throughTheCanvas) + 4 * quint32(largeDocument)};
    QRandomGenerator random(seeds, qsizetype(std::size(seeds)));
    slide.reset({.elements = plainShapes     ? plainDocument(random)
                             : largeDocument ? randomDocument(random, 100 + random.bounded(51))
                                             : randomDocument(random)});
    canvas.setMagnificationFactor(0.25 + random.bounded(1.5));

    const auto anyElement = [&]() -> SlideElementPtr {
        return elements().isEmpty() ? nullptr : elements().at(random.bounded(int(elements().size())));
    };
    // Every element has a key from what it draws, text, pictures, gradients, feathers and shadows included, so that
    // the picture keeps it; a picture fill has one before it is first drawn. Nothing here is edited as text, and
    // nothing follows the pointer between edits.
    const auto expectKeys = [&](const std::string &when) {
        for (const SlideElementPtr &element : elements()) {
            EXPECT_TRUE(element->drawingRevision()) << "Element " << element->name().toStdString() << " has no key "
                                                    << when << elementsAt({element}, element->bounds().center());
        }
    };
    // The element that an edit of one changes, and where it drew before.
    SlideElementPtr touched;
    QRectF touchedBefore;
    const auto withAny = [&](const std::function<void(QZSlideElement &)> &change) {
        return [&, change] {
            if (const SlideElementPtr element = anyElement()) {
                touched = element;
                touchedBefore = element->drawingBounds(true);
                change(*element);
            }
        };
    };
    const auto withAnyText = [&](const std::function<void(QZSlideElementText &)> &change) {
        return [&, change] {
            SlideElements texts;
            std::ranges::copy_if(elements(), std::back_inserter(texts), [](const SlideElementPtr &element) {
                return !element->text()->textStorage().isEmpty();
            });
            if (!texts.isEmpty()) {
                touched = texts.at(random.bounded(int(texts.size())));
                touchedBefore = touched->drawingBounds(true);
                change(*touched->text());
            }
        };
    };
    // What the step is, for the messages of checks made within an edit.
    std::string when;
    // Input goes to the window, which a resize may have made smaller than the view: what it shows of the view, away
    // from the edges, where the canvas would scroll.
    const auto shownInView = [&] {
        const QRect shown = view().rect() & QRect(view().mapFrom(&window, QPoint()), window.size());
        return QRectF(shown).adjusted(20, 20, -20, -20);
    };
    const auto anyPointInView = [&] {
        const QRectF inside = shownInView();
        return QPointF(inside.left() + random.bounded(inside.width()), inside.top() + random.bounded(inside.height()));
    };
    // Read again for each event, since a drag may scroll the canvas.
    const auto inDocument = [&](QPointF inView) {
        return canvas.scrollView()->documentToView().inverted().map(inView);
    };

    const int tolerance = plainShapes ? 0 : levelTolerance;
    // Edits made through the canvas's own events are checked at each step too, for what is drawn over the picture
    // while they last.
    const auto expectAsAfresh = [&](const std::string &stage) {
        const QImage step = shown();
        const QImage afresh = paintedAfresh();
        const Difference found = difference(step, afresh, tolerance);
        EXPECT_EQ(found.pixels, 0) << stage << " " << when << ": " << found
                                   << elementsAt(elements(), canvas.scrollView()->mapToDocument(
                                                                 QPointF(found.at) / afresh.devicePixelRatio()));
        // Once more from the picture, so that the next step repaints only what it changes.
        shown();
    };
    // Pressed, moved in several steps and released.
    const auto dragInSteps = [&](QPointF start, QPointF end, Qt::KeyboardModifiers modifiers, const std::string &what) {
        mouseDown(inDocument(start), modifiers);
        constexpr int moves = 3;
        for (int k = 1; k <= moves; ++k) {
            mouseMove(inDocument(start + (end - start) * k / moves), modifiers);
            expectAsAfresh("Move " + std::to_string(k) + " of " + what);
        }
        mouseUp(inDocument(end), modifiers);
    };
    // Somewhere in the view within `reach` of a point.
    const auto anyPointNear = [&](QPointF inView, double reach) {
        const QRectF inside = shownInView();
        return QPointF(std::clamp(inView.x() + random.bounded(2 * reach) - reach, inside.left(), inside.right()),
                       std::clamp(inView.y() + random.bounded(2 * reach) - reach, inside.top(), inside.bottom()));
    };
    // Where a point of an element's unturned frame shows in the document.
    const auto turned = [](const EaselElement &element, QPointF point) {
        const QPointF center = element.bounds().center();
        return QTransform()
            .translate(center.x(), center.y())
            .rotate(360 - element.rotation())
            .translate(-center.x(), -center.y())
            .map(point);
    };
    // An element that `accepts` takes, which a press at its middle reaches, away from the edges of what the window
    // shows; and that middle in the view.
    struct Pressable
    {
        SlideElementPtr element;
        QPointF inView;
    };
    const auto anyPressable = [&](const std::function<bool(const QZSlideElement &)> &accepts) {
        const QTransform toView = canvas.scrollView()->documentToView();
        const QRectF inside = shownInView();
        std::vector<Pressable> found;
        for (const SlideElementPtr &element : elements()) {
            const QPointF middle = toView.map(element->bounds().center());
            if (!containsPoint(inside, middle) || (accepts && !accepts(*element)))
                continue;
            // Where the press lands, a whole view point.
            const std::optional<EaselElementHit> hit = canvas.elementUnderPoint(inDocument(middle.toPoint()), false);
            if (hit && hit->element == element && hit->handle.isNone())
                found.push_back({element, QPointF(middle.toPoint())});
        }
        return found.empty() ? std::optional<Pressable>() : found.at(size_t(random.bounded(int(found.size()))));
    };
    // A handle of the selected element, pressed, dragged in steps and released.
    const auto dragAHandle = [&](Qt::KeyboardModifiers modifiers, const std::string &what) {
        const std::optional<Pressable> pressable = anyPressable({});
        if (!pressable)
            return;
        click(inDocument(pressable->inView));
        const QTransform toView = canvas.scrollView()->documentToView();
        std::vector<QPointF> handles;
        for (const QZElementHandle &handle : canvas.grabHandles(*pressable->element)) {
            const QPoint inView = toView.map(turned(*pressable->element, handle.point())).toPoint();
            const std::optional<EaselElementHit> hit = canvas.elementUnderPoint(inDocument(inView), false);
            if (containsPoint(shownInView(), inView) && hit && hit->element == pressable->element
                && !hit->handle.isNone())
                handles.push_back(inView);
        }
        if (handles.empty())
            return;
        const QPointF start = handles.at(size_t(random.bounded(int(handles.size()))));
        dragInSteps(start, anyPointNear(start, 200), modifiers, what);
    };
    struct Edit
    {
        QString what;
        Reach reach;
        /// Whether it keeps a document of plain shapes plain.
        bool keepsPlain;
        std::function<void()> change;
        /// Whether it reaches the canvas through its own events, which repaint what they change with no update() of
        /// the host's.
        bool isThroughEvents = false;
    };
    std::vector<Edit> edits = {
        {"a move", Reach::oneElement, true, withAny([&](QZSlideElement &element) {
             element.setBounds(element.bounds().translated(random.bounded(200.0) - 100, random.bounded(200.0) - 100));
         })},
        {"a move by less than a point", Reach::oneElement, true, withAny([&](QZSlideElement &element) {
             element.setBounds(element.bounds().translated(random.bounded(1.0) - 0.5, random.bounded(1.0) - 0.5));
         })},
        {"a resize", Reach::oneElement, true, withAny([&](QZSlideElement &element) {
             const QRectF bounds = element.bounds();
             element.setBounds(bounds.adjusted(0, 0, random.bounded(bounds.width()) - bounds.width() / 2,
                                               random.bounded(bounds.height()) - bounds.height() / 2));
         })},
        {"a fill colour", Reach::oneElement, true,
         withAny([&](QZSlideElement &element) { showcase::fillWithColor(element, anyColor(random)); })},
        {"a gradient", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             showcase::fillWithGradient(element, anyColor(random), anyColor(random));
             element.fill()->gradientData()->setAngle(random.bounded(360.0));
         })},
        {"a picture fill", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             // Audio has no picture to place.
             if (element.fill()->type() != QZGraphicFillType::media || !element.fill()->imageProperties())
                 showcase::fillWithMedia(element, showcase::SampleMedia::picture);
             placeAnyway(*element.fill()->imageProperties(), element.bounds(), random);
         })},
        {"a media fill of any kind", Reach::oneElement, false,
         withAny([&](QZSlideElement &element) { fillWithAnyMedia(element, random); })},
        {"a filter", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             if (element.fill()->type() != QZGraphicFillType::media)
                 showcase::fillWithMedia(element, showcase::SampleMedia::picture);
             const std::shared_ptr<QZMediaFill> media = element.fill()->mediaData()->mediaFill();
             media->setFilter(media->filter() ? nullptr : std::make_shared<SwappingRedAndBlue>());
         })},
        {"no fill", Reach::oneElement, true,
         withAny([&](QZSlideElement &element) { element.fill()->setType(QZGraphicFillType::none); })},
        {"a stroke", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             element.stroke()->setEnabled(random.bounded(4) != 0);
             element.stroke()->setWidth(0.25 + random.bounded(random.bounded(2) ? 4.0 : 40.0));
             element.stroke()->setColor(anyColor(random));
         })},
        {"a shadow", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             element.shadow()->setEnabled(!element.shadow()->enabled());
             element.shadow()->setRadius(random.bounded(4) == 0 ? 100 + random.bounded(200.0) : random.bounded(40.0));
             element.shadow()->setOffset(random.bounded(40.0));
             element.shadow()->setAngle(random.bounded(360.0));
         })},
        {"a feather", Reach::oneElement, false, withAny([&](QZSlideElement &element) {
             element.feather()->setType(QZGraphicFeatherType(random.bounded(4)));
             element.feather()->setRadius(random.bounded(1.0));
         })},
        {"an opacity", Reach::oneElement, false,
         withAny([&](QZSlideElement &element) { element.setOpacity(random.bounded(1.0)); })},
        {"a rotation", Reach::oneElement, false,
         withAny([&](QZSlideElement &element) { element.setRotation(anyRotation(random)); })},
        {"a flip", Reach::oneElement, true, withAny([&](QZSlideElement &element) { flipAnyWay(element, random); })},
        {"a shape", Reach::oneElement, true, withAny([&](QZSlideElement &element) {
             element.path()->setShapeType(allShapeTypes.at(random.bounded(int(allShapeTypes.size()))));
         })},
        {"a shape's parameters", Reach::oneElement, true,
         withAny([&](QZSlideElement &element) { giveAnyParameters(element, random); })},
        {"a text colour", Reach::oneElement, false,
         withAnyText([&](QZSlideElementText &text) { text.addTextAttributes({.foregroundColor = anyColor(random)}); })},
        {"a text size", Reach::oneElement, false, withAnyText([&](QZSlideElementText &text) {
             text.addTextAttributes({.font = systemFontOfSize(8 + random.bounded(60))});
         })},
        {"outlined text", Reach::oneElement, false, withAnyText([&](QZSlideElementText &text) {
             text.addTextAttributes({.strokeWidth = random.bounded(2) ? -random.bounded(6.0) : random.bounded(6.0),
                                     .strokeColor = anyColor(random)});
         })},
        {"a text shadow", Reach::oneElement, false, withAnyText([&](QZSlideElementText &text) {
             text.shadow()->setEnabled(!text.shadow()->enabled());
             text.shadow()->setRadius(random.bounded(20.0));
             text.shadow()->setOffset(random.bounded(20.0));
             text.shadow()->setAngle(random.bounded(360.0));
         })},
        {"text of several paragraphs and styles", Reach::oneElement, false,
         [&] {
             if (const SlideElementPtr element = anyElement()) {
                 touched = element;
                 touchedBefore = element->drawingBounds(true);
                 slide.setText(element, anyText(random));
             }
         }},
        {"the attributes of a stretch of text", Reach::oneElement, false, withAnyText([&](QZSlideElementText &text) {
             const int length = text.textStorage().length();
             const int start = random.bounded(length);
             text.addTextAttributes(anyTextAttributes(random), TextRange{start, 1 + random.bounded(length - start)});
         })},
        {"a paragraph style", Reach::oneElement, false, withAnyText([&](QZSlideElementText &text) {
             const ParagraphStyle style = anyParagraphStyle(random);
             text.modifyParagraphStyle([&](const ParagraphStyle &) { return style; });
         })},
        {"a text box's placing", Reach::oneElement, false,
         withAnyText([&](QZSlideElementText &text) { setAnyTextBox(text, random); })},
        // Straight on the text's attributes, as a host's playback does, with nothing told.
        {"text hidden", Reach::oneElement, false,
         withAnyText([&](QZSlideElementText &) { touched->resetBulletPoints(); })},
        // Pressed, moved in several steps and released: between the steps, what follows the pointer is drawn over
        // the picture of the rest.
        {"a drag", Reach::elements, true,
         [&] {
             // From the middle of an element where one shows, which is what the press takes, or the one above it.
             const QTransform toView = canvas.scrollView()->documentToView();
             const QRectF inside = shownInView();
             SlideElements pressable;
             std::ranges::copy_if(elements(), std::back_inserter(pressable), [&](const SlideElementPtr &element) {
                 return containsPoint(inside, toView.map(element->bounds().center()));
             });
             const QPointF start =
                 pressable.isEmpty()
                     ? anyPointInView()
                     : toView.map(pressable.at(random.bounded(int(pressable.size())))->bounds().center());
             const QPointF end = anyPointInView();
             mouseDown(inDocument(start));
             constexpr int moves = 3;
             for (int k = 1; k <= moves; ++k) {
                 mouseMove(inDocument(start + (end - start) * k / moves));
                 expectAsAfresh("Move " + std::to_string(k) + " of the drag");
             }
             mouseUp(inDocument(end));
         },
         true},
        {"a text", Reach::oneElement, false,
         [&] {
             if (const SlideElementPtr element = anyElement()) {
                 touched = element;
                 touchedBefore = element->drawingBounds(true);
                 slide.setText(element, AttributedText(QString::number(random.generate())));
             }
         }},
        {"an undo", Reach::elements, true, [&] { slide.undoManager()->undo(); }},
        {"a redo", Reach::elements, true, [&] { slide.undoManager()->redo(); }},
        {"a zoom", Reach::view, true, [&] { canvas.setMagnificationFactor(0.25 + random.bounded(1.5)); }},
        {"a scroll", Reach::view, true,
         [&] {
             canvas.scrollView()->scrollBy({random.bounded(300.0) - 150, random.bounded(300.0) - 150});
         }},
        // The selection's border and handles are drawn over the overlay by the canvas, with QPainter's own fills and
        // strokes, which a rectangle repainted alone may cut a level apart.
        {"a selection", Reach::nothing, false, [&] { host.select({anyElement()}); }},
        {"the grid", Reach::view, true,
         [&] {
             canvas.setIsGridShowing(!canvas.isGridShowing());
             canvas.setGridColor(anyColor(random));
         }},
        {"the appearance", Reach::view, true, [&] { canvas.setIsDarkAppearance(!canvas.isDarkAppearance()); }},
        {"an element brought to the front", Reach::elements, true, [&] { slide.putInFront({anyElement()}); }},
        {"an element sent to the back", Reach::elements, true, [&] { slide.putAtBack({anyElement()}); }},
        {"an element removed", Reach::elements, true,
         [&] {
             if (elements().size() > 1)
                 slide.remove({anyElement()});
         }},
        {"an element added", Reach::elements, true,
         [&] { slide.setElements(elements() + showcase::copiesOf({anyElement()})); }},
        {"a window resize", Reach::view, true,
         [&] { window.resize(window.size() + QSize(random.bounded(81) - 40, random.bounded(81) - 40)); }},
        {"a hover", Reach::nothing, true,
         [&] { QTest::mouseMove(window.windowHandle(), view().mapTo(&window, anyPointInView().toPoint())); }},
    };
    // Through the canvas's own events, at what the window shows.
    std::vector<Edit> gestures = {
        {"a resize by a handle", Reach::elements, true, [&] { dragAHandle({}, "the resize"); }},
        {"a rotation by a handle", Reach::elements, false, [&] { dragAHandle(Qt::ControlModifier, "the rotation"); }},
        {"a duplicating drag", Reach::elements, true,
         [&] {
             if (const std::optional<Pressable> pressable = anyPressable({}))
                 dragInSteps(pressable->inView, anyPointNear(pressable->inView, 200), Qt::AltModifier,
                             "the duplicating drag");
         }},
        {"nudges by the arrow keys", Reach::elements, true,
         [&] {
             const std::optional<Pressable> pressable = anyPressable({});
             if (!pressable)
                 return;
             click(inDocument(pressable->inView));
             constexpr Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
             for (const Qt::KeyboardModifiers modifiers :
                  {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
                 const Qt::Key arrow = arrows[random.bounded(int(std::size(arrows)))];
                 QTest::keyPress(window.windowHandle(), arrow, modifiers);
                 expectAsAfresh("With the arrow held");
                 QTest::keyRelease(window.windowHandle(), arrow, modifiers);
             }
         }},
        {"the Delete key", Reach::elements, true,
         [&] {
             if (elements().size() < 2)
                 return;
             if (const std::optional<Pressable> pressable = anyPressable({})) {
                 click(inDocument(pressable->inView));
                 press(Qt::Key_Delete);
             }
         }},
        {"an outline by the pen tool", Reach::elements, false,
         [&] {
             press(Qt::Key_P);
             EXPECT_TRUE(canvas.isPenToolMode()) << when;
             const int points = 2 + random.bounded(3);
             for (int k = 1; k <= points; ++k) {
                 const QPointF at = anyPointInView();
                 if (random.bounded(2)) {
                     click(inDocument(at));
                 } else {
                     // Pulls the point's curve handles out.
                     mouseDown(inDocument(at));
                     const QPointF pulled = anyPointNear(at, 60);
                     mouseMove(inDocument(pulled));
                     expectAsAfresh("With the handles of point " + std::to_string(k) + " of the pen tool pulled");
                     mouseUp(inDocument(pulled));
                 }
                 expectAsAfresh("After point " + std::to_string(k) + " of the pen tool");
             }
             press(Qt::Key_Return);
         }},
        {"points of an outline dragged", Reach::elements, true,
         [&] {
             const std::optional<Pressable> pressable = anyPressable({});
             if (!pressable)
                 return;
             click(inDocument(pressable->inView));
             press(QKeySequence("Ctrl+E"));
             for (int k = 0; k < 2 && canvas.isEditingPathMode(); ++k) {
                 const EaselElementPtr edited = canvas.editingElement();
                 const QTransform toView = canvas.scrollView()->documentToView();
                 std::vector<QPointF> points;
                 for (const EaselControlPoint &point : edited->controlPoints()) {
                     const QPoint inView = toView.map(turned(*edited, point.point())).toPoint();
                     if (point.type() == EaselControlPointType::pathPoint && containsPoint(shownInView(), inView)
                         && canvas.customControlPoint(inDocument(inView)))
                         points.push_back(inView);
                 }
                 if (points.empty())
                     break;
                 const QPointF start = points.at(size_t(random.bounded(int(points.size()))));
                 dragInSteps(start, anyPointNear(start, 100), {}, "the drag of a point");
             }
             press(Qt::Key_Escape);
         }},
        {"a parameter from the pop-over", Reach::elements, true,
         [&] {
             std::optional<Pressable> pressable =
                 anyPressable([](const QZSlideElement &element) { return !element.popoverParameters().isEmpty(); });
             if (!pressable) {
                 // A star shows the pop-over when selected.
                 if (const std::optional<Pressable> any = anyPressable({})) {
                     any->element->path()->setShapeType(QZShapeType::star);
                     // Straight on the model, which tells the canvas nothing.
                     view().update();
                     shown();
                     pressable =
                         anyPressable([&](const QZSlideElement &element) { return &element == any->element.get(); });
                 }
                 if (!pressable)
                     return;
             }
             click(inDocument(pressable->inView));
             QSlider *slider = nullptr;
             for (QSlider *each : canvas.findChildren<QSlider *>()) {
                 if (each->isVisible())
                     slider = each;
             }
             if (!slider)
                 return;
             // Where the knob lies at a value.
             const auto knob = [&](int value) {
                 QStyleOptionSlider option;
                 option.initFrom(slider);
                 option.subControls = QStyle::SC_All;
                 option.orientation = slider->orientation();
                 option.minimum = slider->minimum();
                 option.maximum = slider->maximum();
                 option.sliderPosition = option.sliderValue = value;
                 return slider->style()
                     ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                     .center();
             };
             QTest::mousePress(slider, Qt::LeftButton, {}, knob(slider->value()));
             settle();
             for (int k = 1; k <= 2; ++k) {
                 const int value =
                     slider->minimum() + random.bounded(std::min(slider->maximum() - slider->minimum() + 1, 12));
                 QTest::mouseMove(slider, knob(value));
                 expectAsAfresh("Move " + std::to_string(k) + " of the slider to " + std::to_string(value));
             }
             QTest::mouseRelease(slider, Qt::LeftButton, {}, knob(slider->value()));
         }},
        {"the scale editor", Reach::elements, false,
         [&] {
             const auto isFilledWithMedia = [](const QZSlideElement &element) {
                 return element.fill()->type() == QZGraphicFillType::media;
             };
             std::optional<Pressable> pressable = anyPressable(isFilledWithMedia);
             if (!pressable) {
                 if (const std::optional<Pressable> any = anyPressable({})) {
                     showcase::fillWithMedia(*any->element, showcase::SampleMedia::picture);
                     // Straight on the model, which tells the canvas nothing.
                     view().update();
                     shown();
                     pressable =
                         anyPressable([&](const QZSlideElement &element) { return &element == any->element.get(); });
                 }
                 if (!pressable)
                     return;
             }
             doubleClick(inDocument(pressable->inView));
             // Where the double-click edits the text instead, Escape ends that.
             if (canvas.customScaleEditor()) {
                 expectAsAfresh("With the scale editor open");
                 dragInSteps(pressable->inView, anyPointNear(pressable->inView, 150), {},
                             "the drag in the scale editor");
             }
             press(Qt::Key_Escape);
         }},
        {"text edited in place", Reach::elements, false,
         [&] {
             const std::optional<Pressable> pressable = anyPressable(
                 [](const QZSlideElement &element) { return element.fill()->type() != QZGraphicFillType::media; });
             if (!pressable)
                 return;
             doubleClick(inDocument(pressable->inView));
             if (canvas.textEditingElement()) {
                 expectAsAfresh("Once editing in place begins");
                 type(QStringLiteral(" typed %1").arg(random.bounded(1000)));
                 expectAsAfresh("After typing in place");
             }
             press(Qt::Key_Escape);
         }},
    };
    for (Edit &gesture : gestures)
        gesture.isThroughEvents = true;
    if (plainShapes) {
        for (std::vector<Edit> *kinds : {&edits, &gestures})
            std::erase_if(*kinds, [](const Edit &edit) { return !edit.keepsPlain; });
    }
    const size_t firstOnce = throughTheCanvas ? edits.size() : 0;
    if (throughTheCanvas)
        edits.insert(edits.end(), gestures.begin(), gestures.end());

    // Every kind once, or every kind through the canvas, in an order of the seed's, then any, each from a picture of
    // all that went before. A large document takes only edits of any kind.
    shown();
    std::vector<int> order(largeDocument ? 0 : edits.size() - firstOnce);
    std::iota(order.begin(), order.end(), int(firstOnce));
    for (int i = int(order.size()); i > 1; --i)
        std::swap(order[size_t(i - 1)], order[size_t(random.bounded(i))]);
    for (int step = 0; step < int(order.size()) + steps && !HasFailure(); ++step) {
        const Edit &edit = edits.at(step < int(order.size()) ? order[size_t(step)] : random.bounded(int(edits.size())));
        touched = nullptr;
        when = QString("after %1, at step %2 of seed %3 at a device scale of %4 (QZ_RANDOM_SEED replays it at the same "
                       "QT_SCALE_FACTOR)")
                   .arg(edit.what)
                   .arg(step)
                   .arg(seed)
                   .arg(scale)
                   .toStdString();
        // Also for what fails outside the checks here, such as a warning of Qt's.
        const testing::ScopedTrace trace(__FILE__, __LINE__, when);
        QRegion repainted;
        QImage fromPicture;
        // What the canvas repaints of itself after an edit that it is told of, with nothing left over from the step
        // before: a zoom, a scroll, the grid, a selection, or what its events change.
        QImage repaintedByItself;
        const bool isToldOf = edit.isThroughEvents || edit.reach == Reach::view || edit.reach == Reach::nothing;
        shown();
        {
            const RepaintWatch watch(view());
            edit.change();
            // Edits made straight on the model tell the canvas nothing, as a host may do before it calls update().
            repaintedByItself = shown();
            view().update();
            fromPicture = shown();
            repainted = watch.area();
        }
        EXPECT_TRUE(view().holdsPicture()) << "The canvas keeps no picture " << when;
        expectKeys(when);
        const QTransform toView = canvas.scrollView()->documentToView();
        if (edit.reach == Reach::nothing) {
            EXPECT_TRUE(repainted.isEmpty()) << "The canvas repainted " << described(repainted) << " " << when;
        } else if (edit.reach == Reach::oneElement && touched) {
            // The element's area before and after, grown as the picture grows what it marks for antialiasing.
            const auto around = [&](const QRectF &bounds) {
                return QRegion(toView.mapRect(bounds).adjusted(-3, -3, 3, 3).toAlignedRect());
            };
            const QRegion beyond = repainted - around(touchedBefore) - around(touched->drawingBounds(true));
            EXPECT_TRUE(beyond.isEmpty())
                << "The canvas repainted " << described(beyond) << " beyond the element " << when;
        }

        const QImage afresh = paintedAfresh();
        const Difference picture = difference(fromPicture, afresh, tolerance);
        const double ratio = afresh.devicePixelRatio();
        const auto under = [&](const Difference &found) {
            return elementsAt(elements(), canvas.scrollView()->mapToDocument(QPointF(found.at) / ratio));
        };
        EXPECT_EQ(picture.pixels, 0) << "The kept picture " << when << ": " << picture << under(picture);
        if (isToldOf) {
            const Difference byItself = difference(repaintedByItself, afresh, tolerance);
            EXPECT_EQ(byItself.pixels, 0)
                << "What the canvas repainted by itself " << when << ": " << byItself << under(byItself);
        }

        const int width = 1 + random.bounded(view().width()), height = 1 + random.bounded(view().height());
        const QRect rect(random.bounded(view().width() - width + 1), random.bounded(view().height() - height + 1),
                         width, height);
        const bool keepsPicture = random.bounded(2);
        view().setKeepsPicture(keepsPicture);
        const Difference alone = difference(repaintedAlone(rect), afresh, tolerance);
        const QRegion paintedAnew = view().repaintedArea();
        view().setKeepsPicture(true);
        EXPECT_EQ(alone.pixels, 0) << "The rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width() << " x "
                                   << rect.height()
                                   << (keepsPicture ? " repainted from the picture " : " repainted alone ") << when
                                   << ": " << alone << under(alone);
        // Nothing has changed since the picture was last mended.
        if (keepsPicture) {
            EXPECT_TRUE(paintedAnew.isEmpty())
                << "The rectangle repainted " << described(paintedAnew) << " anew " << when;
        }
    }
}

TEST_P(RandomCanvasEditsTest, LeaveNothingStale)
{
    editAtRandom(false);
}

TEST_P(RandomCanvasEditsTest, LeavePlainShapesExact)
{
    editAtRandom(true);
}

TEST_P(RandomCanvasEditsTest, LeaveNothingStaleWhenMadeThroughTheCanvas)
{
    editAtRandom(false, true);
}

TEST_P(RandomCanvasEditsTest, LeavePlainShapesExactWhenMadeThroughTheCanvas)
{
    editAtRandom(true, true);
}

TEST_F(CanvasPictureTest, AShadowBlurredAgainAfterTheImageBudgetLetItGoShowsWhatThePictureKeptOfIt)
{
    // After a move by a fraction of a point the shadow's kept blur serves at a rounded position, and the picture keeps
    // what it drew so. Images that other objects need may then push that blur out of the shared budget, and the one
    // made in its place must show the same.
    slide.reset({});
    canvas.setMagnificationFactor(1);
    const QPointF corner = canvas.scrollView()->mapToDocument(QPointF(60.3, 50.6));
    const SlideElementPtr box = showcase::makeShape(QZShapeType::ellipse, QRectF(corner, QSizeF(240.2, 150.7)));
    box->stroke()->setEnabled(false);
    box->shadow()->setEnabled(true);
    box->shadow()->setRadius(2.5);
    box->shadow()->setOffset(14);
    box->shadow()->setAngle(300);
    box->shadow()->setOpacity(1);
    slide.reset({.elements = {box}});
    shown();
    const QPointF moves[] = {{0.37, 0.21}, {0.3, -0.45}, {-0.12, 0.4}};
    for (const QPointF moved : moves) {
        box->setBounds(box->bounds().translated(moved));
        view().update();
        const QImage fromPicture = shown();
        ASSERT_TRUE(view().holdsPicture());
        {
            // As large as the whole budget, so that every image kept goes, the canvas's picture too.
            ImageCache spending;
            spending.insert(1, QImage(8192, int(ImageCache::budgetInBytes / 8192), QImage::Format_Alpha8));
        }
        const Difference found = difference(fromPicture, paintedAfresh(), levelTolerance);
        EXPECT_EQ(found.pixels, 0) << "after a move by " << moved.x() << ", " << moved.y() << ": " << found;
    }
}

TEST_F(CanvasPictureTest, ARectangleWhoseEdgeFallsInTheLastColumnOfARepaintShowsThereAsInAWholeRepaint)
{
    // Upright rectangles of one colour, moved, recoloured, undone and scrolled so that an edge of one falls at a
    // fraction of a point inside the last column or row of a rectangle repainted alone, from the picture or anew.
    // Qt's own fill of a rectangle that reaches past a repaint works out where the repaint cuts it from its ends,
    // and now and then falls short of the repaint's last column by a level: at this zoom, with the right end here, it
    // does so in one of the runs at 1.25, 1.5, 2 and 3.
    slide.reset({});
    canvas.setMagnificationFactor(0.6);
    const auto toDocument = [&](QPointF inView) { return canvas.scrollView()->mapToDocument(inView); };
    const SlideElementPtr edged = showcase::makeShape(QZShapeType::rectangle, {});
    const SlideElementPtr behind = showcase::makeShape(QZShapeType::rectangle, {});
    for (const SlideElementPtr &rectangle : {edged, behind}) {
        rectangle->stroke()->setEnabled(false);
        rectangle->setName(rectangle == edged ? "edged" : "behind");
    }
    slide.reset({.elements = {edged, behind}});
    const QRect repainted[] = {{257, 97, 123, 408}, {240, 80, 140, 300}, {300, 40, 200, 111}};
    const double fractions[] = {0.7, 0.05, 0.3, 0.5, 0.95, 0.25};
    for (int run = 0; run < int(std::size(fractions)) && !HasFailure(); ++run) {
        const double fraction = fractions[run];
        // Its left edge inside the last column of the first rectangle and its top inside the last row of the third.
        const QPointF corner = toDocument(QPointF(379 + fraction, 150 + fraction));
        edged->setBounds(QRectF(corner, toDocument(QPointF(676.2, 420.6))));
        showcase::fillWithColor(*edged, QColor::fromHsv(run * 50, 200, 220, run % 2 ? 170 : 255));
        behind->setBounds(
            QRectF(toDocument(QPointF(200.3 + fraction, 60.2)), toDocument(QPointF(379 + fraction, 600))));
        showcase::fillWithColor(*behind, QColor::fromHsv((run * 50 + 120) % 360, 200, 220, 200));
        if (run % 3 == 2) {
            slide.undoManager()->undo();
            slide.undoManager()->redo();
        }
        shown();
        view().update();
        const QImage fromPicture = shown();
        ASSERT_TRUE(view().holdsPicture());
        const QImage afresh = paintedAfresh();
        const Difference picture = difference(fromPicture, afresh, 0);
        EXPECT_EQ(picture.pixels, 0) << "The kept picture with the edge at " << fraction << ": " << picture;
        for (const QRect &rect : repainted) {
            for (const bool keepsPicture : {true, false}) {
                view().setKeepsPicture(keepsPicture);
                const Difference alone = difference(repaintedAlone(rect), afresh, 0);
                view().setKeepsPicture(true);
                EXPECT_EQ(alone.pixels, 0) << "The rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                           << " x " << rect.height() << (keepsPicture ? " from the picture" : " anew")
                                           << " with the edge at " << fraction << ": " << alone;
            }
        }
        // A scroll by a fraction of a point, after which the rectangles are placed again in the view.
        canvas.scrollView()->scrollBy({0.37, -0.21});
    }
}

TEST_F(CanvasPictureTest, TextJustOutsideARectangleRepaintedAloneStillShowsInIt)
{
    constexpr double magnification = 0.661052;
    slide.reset({});
    canvas.setMagnificationFactor(magnification);
    view().setKeepsPicture(false);
    const QImage empty = shown();
    // Glyphs 32 pixels high, which Qt draws from its cache of rendered ones: their ink reaches a little past the
    // outlines.
    const double size = 32 / magnification / empty.devicePixelRatio();
    const QPointF corner = canvas.scrollView()->mapToDocument(QPointF(40, 40));
    const SlideElementPtr text =
        showcase::makeText(QRectF(corner, QSizeF(900, 2 * size)), QStringLiteral("Words 2718 and more words"),
                           showcase::textStyle(size, QFont::Normal, QColor::fromHsv(200, 200, 220), Qt::AlignLeft));
    slide.reset({.elements = {text}});
    for (int k = 0; k < 12; ++k) {
        text->setBounds(QRectF(corner + QPointF(k, k) * 0.13, text->bounds().size()));
        view().update();
        const QImage afresh = shown();
        const double ratio = afresh.devicePixelRatio();
        const QRect ink = differingArea(afresh, empty);
        ASSERT_FALSE(ink.isEmpty());
        // Rectangles whose last column or row lies about the first column or row of the ink.
        const int left = int(std::floor(ink.left() / ratio)), top = int(std::floor(ink.top() / ratio));
        for (int d = -2; d <= 1; ++d) {
            const QRect rects[] = {QRect(QPoint(left - 30, top), QPoint(left + d, top + 30)),
                                   QRect(QPoint(left, top - 30), QPoint(left + 200, top + d))};
            for (const QRect &rect : rects) {
                // From a whole repaint, so that each rectangle shows only what it leaves.
                view().update();
                const Difference found = difference(repaintedAlone(rect), afresh, levelTolerance);
                EXPECT_EQ(found.pixels, 0) << "The rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                           << " x " << rect.height() << " with the text at " << k << ": " << found;
            }
        }
    }
}

TEST_F(CanvasPictureTest, TranslucentTextCutByARectangleRepaintedAloneComesOutAsInAWholeRepaint)
{
    // The translucent text is drawn into an image, which for part of a repaint may begin inside a line: glyphs that
    // begin before it still reach into it.
    constexpr double magnification = 0.661052;
    slide.reset({});
    canvas.setMagnificationFactor(magnification);
    view().setKeepsPicture(false);
    const QImage empty = shown();
    const double ratio = empty.devicePixelRatio();
    const double size = 32 / magnification / ratio;
    const QPointF corner = canvas.scrollView()->mapToDocument(QPointF(20, 40));
    const SlideElementPtr text =
        showcase::makeText(QRectF(corner, QSizeF(1800, 2 * size)), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
                           showcase::textStyle(size, QFont::Normal, QColor::fromHsv(200, 200, 220), Qt::AlignLeft));
    text->setOpacity(0.5);
    slide.reset({.elements = {text}});
    for (int k = 0; k < 16; ++k) {
        text->setBounds(QRectF(corner + QPointF(k * 2.3, k * 0.13), text->bounds().size()));
        view().update();
        const QImage afresh = shown();
        const QRect ink = differingArea(afresh, empty);
        ASSERT_GT(ink.width(), 600);
        for (int d = 0; d < 6; ++d) {
            const int left = int(std::ceil((ink.left() + 260 + d * 5) / ratio));
            const QRect rect(QPoint(left, int(ink.top() / ratio) - 5),
                             QPoint(left + 60, int(ink.bottom() / ratio) + 5));
            view().update();
            const Difference found = difference(repaintedAlone(rect), afresh, levelTolerance);
            EXPECT_EQ(found.pixels, 0) << "The rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                       << " x " << rect.height() << " with the text at " << k << ": " << found;
        }
    }
}

TEST_F(CanvasPictureTest, TheScrollersKnobShowsInARegionRepaintedBeneathItAsInAWholeRepaint)
{
    // A drag repaints regions of several parts beneath the knob that floats over the canvas. Zoomed and scrolled so
    // that the knob's length and ends fall on and between device pixels.
    slide.reset({.elements = {showcase::makeShape(QZShapeType::ellipse, {})}});
    for (int k = 0; k < 8 && !HasFailure(); ++k) {
        canvas.setMagnificationFactor(1 + 0.173 * k);
        canvas.scrollView()->scrollBy({k % 2 ? 37.3 : -21.7, 0});
        const QScrollBar *knobBar = nullptr;
        for (const QScrollBar *bar : canvas.scrollView()->findChildren<QScrollBar *>()) {
            if (bar->orientation() == Qt::Horizontal && bar->isVisible())
                knobBar = bar;
        }
        ASSERT_TRUE(knobBar);
        view().update();
        const QImage afresh = shown();
        const QRect bar(view().mapFrom(&window, knobBar->mapTo(&window, QPoint())), knobBar->size());
        for (int x = bar.left() + 60; x < bar.right() - 150; x += 41) {
            const QRegion region = (QRegion(bar.left() + 2, bar.top() - 5, 40, bar.height() + 10)
                                    + QRect(x, bar.top() - 7, 150, bar.height() + 14))
                                   & view().rect();
            settle();
            QImage &store = *static_cast<QImage *>(window.backingStore()->paintDevice());
            store.fill(spoilColor);
            view().repaint(region);
            const QImage partly = shown();
            const double ratio = afresh.devicePixelRatio();
            // The pixels that lie wholly inside the region.
            int differing = 0;
            for (const QRect &part : region) {
                for (int y = int(std::ceil(part.top() * ratio)); y < int(std::floor((part.bottom() + 1) * ratio));
                     ++y) {
                    for (int column = int(std::ceil(part.left() * ratio));
                         column < int(std::floor((part.right() + 1) * ratio)); ++column)
                        differing += partly.pixel(column, y) != afresh.pixel(column, y);
                }
            }
            EXPECT_EQ(differing, 0) << "At a magnification of " << canvas.magnificationFactor() << ", " << differing
                                    << " pixels differ in the region from " << x;
        }
        view().update();
    }
}

// The names begin alike, so that one filter runs all the picture's tests at another device scale.
INSTANTIATE_TEST_SUITE_P(CanvasPicture, RandomCanvasEditsTest, testing::Values(1u, 2u));

/// The same in one document as large as slides get, which takes a few edits, made straight on the model.
class LargeCanvasDocumentEditsTest : public RandomCanvasEditsTest
{
};

TEST_P(LargeCanvasDocumentEditsTest, LeaveNothingStale)
{
    editAtRandom(false, false, true);
}

INSTANTIATE_TEST_SUITE_P(CanvasPicture, LargeCanvasDocumentEditsTest, testing::Values(3u));

} // namespace
} // namespace qz::test
