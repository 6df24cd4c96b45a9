/*
 * Draws elements into images and checks pixels, whole pictures and counters, to pin down how
 * hints, fills, shadows, feathers and rotation combine. The tests change the `element` that
 * ElementFixture supplies, or one they make, paint it, and read points whose colour follows from
 * the geometry. Others guard what is kept between drawings: a repaint reuses blurs, an edit leaves
 * no outdated one behind, and `drawingRevision` moves with the picture. The tests of kept blurs
 * paint once before the step they examine, because that first painting makes the blurs, and take a
 * copy or a newly made element as their reference.
 */
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/tests/element/ElementFixture.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingInternals.h>

#include <QPaintEngine>

#include <functional>

namespace qz::test {
namespace {

using ElementDrawing = ElementFixture;

// Read from the fill's own default instead of written out, so the expected colours follow that
// default when it changes.
const QColor blue = QZGraphicFillDataColor::defaultColor();

// Returns the largest gap between two bytes at the same place, so a result of 2 means that no
// channel differs by more than 2 of 255. Only the size of `a` bounds the walk: `b` needs the same
// format, row length and at least as many bytes. Two empty images give 0.
int largestDifference(const QImage &a, const QImage &b)
{
    // The loop reads through `constBits`, which does not detach, so an image that shares its
    // pixels is not copied.
    int largest = 0;
    for (qsizetype i = 0; i < a.sizeInBytes(); ++i)
        largest = std::max(largest, std::abs(a.constBits()[i] - b.constBits()[i]));
    return largest;
}

// The frame spans x 100 to 300 and y 100 to 200. Turned by 90 degrees about its centre (200, 150),
// it spans x 150 to 250 and y 50 to 250. So (200, 70) is inside only when the rotation is applied,
// and (120, 150) only when it is not, as under `isBeingEdited`.
TEST_F(ElementDrawing, HintsChooseOpacityFillAndRotation)
{
    // With 0.8 the outcomes can be told apart: 0.8 without hints, 0.4 under `halfOpacity`, and 1
    // under `fullOpacity`, which wins when both are set.
    element->setOpacity(0.8);
    element->setRotation(90);
    element->stroke()->setEnabled(true);
    // Centred on the outline, a stroke 10 wide covers x 245 to 255 at the turned right edge, so
    // (247, 150) shows the stroke over the fill.
    element->stroke()->setWidth(10);
    const auto withAlpha = [](QColor color, float alpha) {
        color.setAlphaF(alpha);
        return color;
    };
    // The `forRenderer` point tells two things at once. With the frame moved to the origin and
    // still turned about its centre, now (100, 50), the box spans x 50 to 150 and y -50 to 150,
    // which takes in (100, 130); the turned box at its usual place does not.
    const struct
    {
        EaselElementDrawingHints hints;
        QPointF point;
        QColor color;
    } cases[] = {
        {{}, {200, 70}, withAlpha(blue, 0.8f)},
        {{}, {247, 150}, withAlpha(Qt::white, 0.8f)},
        {{}, {120, 150}, Qt::transparent},
        {Hint::halfOpacity, {200, 70}, withAlpha(blue, 0.4f)},
        {Hint::halfOpacity | Hint::fullOpacity, {200, 70}, blue},
        {Hint::forRenderMask | Hint::fullOpacity, {200, 70}, Qt::black},
        {Hint::skipFill, {200, 70}, Qt::transparent},
        {Hint::skipStroke | Hint::fullOpacity, {247, 150}, Qt::white},
        {Hint::isBeingEdited | Hint::fullOpacity, {120, 150}, blue},
        {Hint::forRenderer | Hint::fullOpacity, {100, 130}, blue},
    };
    // The cases have no names, so a failure prints the number of the flags to tell which one it
    // was.
    for (const auto &[hints, point, color] : cases)
        EXPECT_TRUE(isNear(colorAt(painted(*element, hints), point.x(), point.y()), color)) << hints.toInt();

    // An open outline gets no fill, and the centre is too far from the edge for the stroke to
    // reach, so nothing is left there.
    element->path()->setIsClosed(false);
    EXPECT_EQ(colorAt(painted(*element), 200, 150).alpha(), 0);
}

TEST_F(ElementDrawing, AGradientRunsBetweenItsPresentEndColoursAlongItsAngle)
{
    // Choosing the gradient type alone, with no colours set, still has to show the default blue at
    // the centre.
    element->fill()->setType(QZGraphicFillType::gradient);
    QZGraphicFillDataGradient &data = *element->fill()->gradientData();
    EXPECT_TRUE(isNear(colorAt(painted(*element), 200, 150), blue));

    // Three stops go in, but only the two ends may show. Between red and blue the centre is (128,
    // 0, 128), since 255 / 2 rounds to 128; a green stop taking part would turn it green.
    data.setGradient(std::make_shared<QZGradient>(QList<QColor>{Qt::black, Qt::green, Qt::blue}));
    data.gradient()->setFirstColor(Qt::red);
    // Angles run anticlockwise on the screen: 0 goes left to right, 90 bottom to top, and -45 from
    // the top left to the bottom right corner. The ends stop at 299 and 199 because the pixels at
    // 300 and 200 are already outside.
    for (const auto &[angle, start, end] : {std::tuple(0.0, QPointF(100, 150), QPointF(299, 150)),
                                            {90, {200, 199}, {200, 100}},
                                            {-45, {100, 100}, {299, 199}}}) {
        data.setAngle(angle);
        const QImage image = painted(*element);
        EXPECT_TRUE(isNear(colorAt(image, start.x(), start.y()), Qt::red)) << angle;
        EXPECT_TRUE(isNear(colorAt(image, end.x(), end.y()), Qt::blue)) << angle;
        EXPECT_TRUE(isNear(colorAt(image, 200, 150), QColor(128, 0, 128))) << angle;
    }
    // The points are given with y pointing up, where (10, 0) is the lower right corner. That
    // agrees with the painted -45 case, although its end has the larger y.
    EXPECT_TRUE(isNear(QZGraphicFillDataGradient::gradientPoints({0, 0, 10, 10}, -45).p2(), QPointF(10, 0)));

    // A gradient that has lost its stops paints nothing; it does not fall back to a default
    // colour.
    data.gradient()->setStops({});
    EXPECT_EQ(colorAt(painted(*element), 200, 150).alpha(), 0);
}

TEST_F(ElementDrawing, TheShadowFallsTheSameWayAtAnyRotationZoomAndPixelRatio)
{
    // A square covers the same area after a quarter or half turn, so the same points can be read
    // at each rotation. It spans x 150 to 250 and y 100 to 200.
    element->setBounds({150, 100, 100, 100});
    element->shadow()->setEnabled(true);
    // An angle of 270 sends the shadow straight down, and the offset of 40 puts it at y 140 to
    // 240. The part below y 200 is not covered by the square.
    element->shadow()->setAngle(270);
    element->shadow()->setOffset(40);
    // Each tuple is rotation, zoom and pixel ratio. A shadow that turned along with its element
    // would fall to the side at 90 and upwards at 180.
    for (const auto &[rotation, zoom, ratio] : {std::tuple(0.0, 1.0, 1.0), {90, 1, 2}, {180, 3, 1}}) {
        element->setRotation(rotation);
        // A ratio of 2 goes together with its scale hint; the other two cases pass none.
        const QImage image = painted(*element, ratio == 2 ? Hint::screenScaleFactor2x : Hint::none, zoom, ratio);
        // Well inside the shadow its alpha is 128, and on its edge at y 240 the blur leaves half
        // of that, 64. The edge gets the wider tolerance because the alpha changes quickly there.
        EXPECT_NEAR(colorAt(image, 200, 215).alpha(), 128, 2) << rotation;
        EXPECT_NEAR(colorAt(image, 200, 240).alpha(), 64, 6) << rotation;
        EXPECT_EQ(colorAt(image, 200, 98).alpha(), 0) << rotation;
        // The blur must have faded out by the end of `drawingBounds(true)`; otherwise a caller
        // that repaints just those bounds would cut the shadow off.
        EXPECT_EQ(colorAt(image, 200, element->drawingBounds(true).bottom()).alpha(), 0) << rotation;
    }
    // Leaving the shadow out has its own hint, and editing the custom scale leaves it out as well.
    EXPECT_EQ(colorAt(painted(*element, Hint::skipShadow), 200, 215).alpha(), 0);
    EXPECT_EQ(colorAt(painted(*element, Hint::isBeingCustomScaleEdited), 200, 215).alpha(), 0);
}

// The right edge is at x 300. The fade is centred 10 inside it, on it, or 10 outside it, according
// to the type.
TEST_F(ElementDrawing, TheFeatherFadesAroundItsLineAtAnyZoom)
{
    element->setFeatherRadius(0.4);
    for (const auto &[type, middle] : {std::pair(QZGraphicFeatherType::inside, 290),
                                       {QZGraphicFeatherType::center, 300},
                                       {QZGraphicFeatherType::outside, 310}}) {
        element->feather()->setType(type);
        // The same points and limits hold at both zooms, so the width of the fade must grow with
        // the drawing and not stay fixed in pixels.
        for (const double zoom : {1.0, 2.5}) {
            const QImage image = painted(*element, {}, zoom);
            // Three samples fix both the place and the width of the fade: nearly opaque 12 before
            // the middle, about half at it, and nearly gone 9 past it.
            EXPECT_GT(colorAt(image, middle - 12, 150).alpha(), 250) << middle;
            EXPECT_NEAR(colorAt(image, middle, 150).alpha(), 122, 10) << middle;
            EXPECT_LT(colorAt(image, middle + 9, 150).alpha(), 8) << middle;
        }
    }

    // The type is still `outside` from the last round, so points 10 inside an edge have to be
    // opaque. (200, 60) is such a point in the turned frame and (110, 150) in the unturned one,
    // which `isBeingEdited` draws.
    element->setRotation(90);
    EXPECT_EQ(colorAt(painted(*element), 200, 60).alpha(), 255);
    EXPECT_EQ(colorAt(painted(*element, Hint::isBeingEdited), 110, 150).alpha(), 255);
}

TEST_F(ElementDrawing, ARendererPassTakesThePictureAlongAndLeavesItsRectangleAlone)
{
    // The picture is red on its left and green on its right, so the seam between the two shows
    // where it was placed.
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    const struct
    {
        QZScaleBehavior behavior;
        QRectF stored;
        double seam;
    } cases[] = {{QZScaleBehavior::scaleToFit, {1, 2, 3, 4}, 100},
                 {QZScaleBehavior::customScale, {}, 100},
                 {QZScaleBehavior::customScale, {100, 100, 100, 100}, 50}};
    // A renderer pass draws the frame at the origin. A stored rectangle from x 100 to 200
    // therefore lands at 0 to 100, with its seam at 50; fitted to the 200 wide frame, the seam is
    // at 100. An empty rectangle under `customScale` gives that same fitted place.
    for (const auto &[behavior, stored, seam] : cases) {
        picture.setScaleBehavior(behavior);
        picture.setCustomImageBounds(stored);
        const QImage image = painted(*element, Hint::forRenderer);
        EXPECT_TRUE(isNear(colorAt(image, seam - 10, 50), Qt::red));
        EXPECT_TRUE(isNear(colorAt(image, seam + 10, 50), Qt::green));
        // The shift to the origin and the fallback for an empty rectangle belong to the drawing
        // alone. Writing either back would move the picture in the document.
        EXPECT_EQ(picture.customImageBounds(), stored);
    }

    // The picture now reaches 50 beyond the frame, so (70, 150) is outside the frame but inside
    // the picture. While its scale is edited that overhang stays visible, with half opacity giving
    // an alpha near 128.
    picture.setCustomImageBounds(outset(frame, 50));
    element->setOpacity(0.5);
    EXPECT_GT(colorAt(painted(*element, Hint::isBeingCustomScaleEdited), 70, 150).alpha(), 100);
}

TEST_F(ElementDrawing, RepaintingAndMovingBlurNothing)
{
    const ElementPtr star = decoratedStar();
    star->setFeatherRadius(0.3);
    // This painting makes the blurs and the mask; what is counted starts after it.
    painted(*star);
    // The counter is not tied to this star, so the test compares two readings and expects no
    // particular number.
    const quint64 insertions = ImageCache::statistics().insertions;
    for (int i = 0; i < 5; ++i) {
        painted(*star);
        // The first round repaints in place and the next four follow a move. The steps of 3.3 and
        // 1.7 land between pixels, so reuse must not depend on a whole-pixel move.
        star->setBounds(star->bounds().translated(3.3, 1.7));
    }
    EXPECT_EQ(ImageCache::statistics().insertions, insertions);
}

TEST_F(ElementDrawing, NoEditLeavesAStaleShadowOrMask)
{
    element->shadow()->setEnabled(true);
    element->shadow()->setOffset(40);
    element->shadow()->setRadius(4);
    // The edits add up on one element, so their order matters: the gradient type comes before the
    // gradient's colour and angle, and the feather type before its radius.
    const std::function<void()> edits[] = {
        [&] { element->fill()->colorData()->setColor(QColor(0, 0, 0, 99)); },
        [&] { element->stroke()->setEnabled(true); },
        [&] { element->stroke()->setColor(QColor(0, 0, 0, 30)); },
        [&] { element->shadow()->setColor(Qt::red); },
        [&] { element->path()->setShapeType(QZShapeType::rhombus); },
        [&] { element->setRotation(40); },
        [&] { element->fill()->setType(QZGraphicFillType::gradient); },
        [&] { element->fill()->gradientData()->setFirstColor(Qt::transparent); },
        [&] { element->fill()->gradientData()->setAngle(180); },
        [&] { element->feather()->setType(QZGraphicFeatherType::inside); },
        [&] { element->setFeatherRadius(0.6); },
        [&] { fillWithPicture(*element).setScaleBehavior(QZScaleBehavior::customScale); },
        [&] {
            element->setSourceBounds({150, 100, 60, 100});
        },
        [&] { element->setSourceRotation(100); },
    };
    for (const auto &edit : edits) {
        // Painting before the edit fills the caches with the old state. Without it there would be
        // nothing stale to find.
        painted(*element);
        edit();
        // The copy carries the edited values and is painted for the first time, which makes it the
        // reference for the element that was painted before.
        const auto fresh = std::dynamic_pointer_cast<QZGraphicElement>(element->copy());
        // The pointer difference gives the index of the edit in the array, which is its only name.
        EXPECT_LE(largestDifference(painted(*element), painted(*fresh)), 2) << "edit " << &edit - edits;
    }
}

TEST_F(ElementDrawing, AFeatherBesideAShadowAndAStrokeIsDrawnAgainAsItWasFirst)
{
    // A feathered star with a shadow and a stroke, drawn whole, moved by a fraction of a point and drawn whole again,
    // and then again into part of the image only, as a kept picture of the canvas is mended. A blur is reused at a
    // rounded position after a small move, so the second whole drawing takes the blurs of the first, which differ from
    // fresh ones: the part must take them too, and render none of its own. A star far wider than the part reaches
    // beyond the margin within which its blurs are made whole, so the part's own would be made only near it, and it
    // keeps none of them. A fresh star's part and whole, each blurred anew, agree as well.
    struct Case
    {
        QRectF frame;
        QSizeF canvas;
        double ratio;
    };
    const Case cases[] = {
        {{80, 60, 160, 140}, {400, 300}, 1},   {{80, 60, 160, 140}, {400, 300}, 2},
        {{80, 60, 160, 140}, {400, 300}, 3},   {{40, 40, 1100, 200}, {1200, 300}, 2},
        {{40, 40, 1100, 200}, {1200, 300}, 3},
    };
    for (const auto &[frame, size, ratio] : cases) {
        // Half a device pixel off the grid, where a blur reused at a rounded position lies furthest from a fresh one.
        const QPointF moved = QPointF(1.5, 1.5) / ratio;
        for (const auto &[type, shadowBlur] : {std::pair{QZGraphicFeatherType::inside, 30.0},
                                               {QZGraphicFeatherType::center, 30.0},
                                               {QZGraphicFeatherType::outside, 30.0},
                                               {QZGraphicFeatherType::center, 4.0}}) {
            SCOPED_TRACE(testing::Message() << int(type) << " on a star of " << frame.width() << " with a shadow of "
                                            << shadowBlur << " at " << ratio << "x");
            const auto made = [&](const QRectF &bounds) {
                const ElementPtr star = decoratedStar();
                // The setup stays out of the undo history for as long as this object lives.
                const UndoDisabler disabler(&history);
                star->setBounds(bounds);
                star->feather()->setType(type);
                star->setFeatherRadius(0.4);
                star->stroke()->setWidth(6);
                star->shadow()->setRadius(shadowBlur);
                star->shadow()->setOffset(20);
                star->setOpacity(1);
                return star;
            };
            // What the layers, shadows and masks render goes to `rendered`: a blur that is reused renders nothing.
            const auto drawn = [&](QZGraphicElement &star, const QRect &cut, quint64 *rendered = nullptr) {
                // The image has `size * ratio` pixels, and its device pixel ratio lets the star be
                // drawn in points. At 2x, a canvas of 400 by 300 becomes 800 by 600 pixels.
                QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                // An empty `cut` stands for the whole image. The clip is in device pixels and is
                // set on the engine before the painter starts.
                if (!cut.isEmpty())
                    image.paintEngine()->setSystemClip(cut);
                {
                    // The block ends the painter before the clip is taken off and the image is
                    // returned.
                    QPainter painter(&image);
                    DrawingContext context(painter);
                    RenderedPixelCounter counter;
                    DrawingInternals::setRenderedPixelCounter(context, &counter);
                    star.draw(context, true, {});
                    if (rendered)
                        *rendered = counter.pixels();
                }
                image.paintEngine()->setSystemClip({});
                return image;
            };
            // At 3x the move is 0.5 of a point, which is 1.5 device pixels; at 1x it is 1.5 points
            // and again 1.5 pixels.
            const QRectF after = frame.translated(moved);
            const ElementPtr star = made(frame);
            // The picture is dropped: this call is there to make the blurs at the old position,
            // which the next drawings take over.
            drawn(*star, {});
            {
                const UndoDisabler disabler(&history);
                star->setBounds(after);
            }
            const QImage whole = drawn(*star, {});
            // With the element at rest the kept blurs are used at the same place again, so here
            // not a single byte may differ.
            EXPECT_EQ(largestDifference(drawn(*star, {}), whole), 0);
            // A second star made at the final position has no earlier drawing to take blurs from,
            // so it shows what blurring anew gives.
            const QImage fresh = drawn(*made(after), {});
            // The drawn area plus 2 points, turned into pixels, widened to whole ones and kept
            // within the image, so that `copy(cut)` does not read past its edge.
            const QRect around =
                QTransform::fromScale(ratio, ratio).mapRect(outset(star->drawingBounds(true), 2)).toAlignedRect()
                & whole.rect();
            // All of it and its right two thirds; of a wide star, whose far end lies beyond the margin within which a
            // blur is made whole, rectangles at its left end and in its middle.
            const bool isWide = frame.width() > 1000;
            const std::vector<QRect> cuts =
                isWide ? std::vector{QRect(around.topLeft() + QPoint(30, 40) * ratio, QSize(120, 110) * ratio),
                                     QRect(around.center() - QPoint(45, 40) * ratio, QSize(90, 80) * ratio)}
                       : std::vector{around, around.adjusted(around.width() / 3, 0, 0, 0)};
            for (const QRect &cut : cuts) {
                const std::string where = std::to_string(cut.x()) + ", " + std::to_string(cut.y()) + ", "
                                          + std::to_string(cut.width()) + " x " + std::to_string(cut.height());
                quint64 keptRendered = 0, freshRendered = 0;
                // Only the cut is compared, because the clipped drawing leaves the rest of its
                // image transparent.
                EXPECT_LE(largestDifference(drawn(*star, cut, &keptRendered).copy(cut), whole.copy(cut)), 2)
                    << where << " with the blurs kept";
                EXPECT_LE(largestDifference(drawn(*made(after), cut, &freshRendered).copy(cut), fresh.copy(cut)), 2)
                    << where << " blurred anew";
                // The comparison is strict, so it also fails if the new star rendered nothing: the
                // count would then prove no reuse.
                EXPECT_LT(keptRendered, freshRendered) << where << ": the blurs kept were not taken";
            }
        }
    }
}

TEST_F(ElementDrawing, HugeGeometryMeasuresHitTestsAndDrawsToFiniteValues)
{
    struct Case
    {
        const char *name;
        QZShapeType shape;
        QRectF frame;
        // Scaled to a frame 200 wide, 1e306 becomes 2e308, beyond the largest double of about
        // 1.8e308. An unguarded product would be infinite.
        double farPoint; ///< In frame units; zero for the shape as it stands.
        double strokeWidth;
        QZGraphicFeatherType feather;
    };
    const Case cases[] = {
        {"far point, centre feather", QZShapeType::custom, frame, 1e306, 0, QZGraphicFeatherType::center},
        {"far point, outside feather", QZShapeType::custom, frame, 1e306, 0, QZGraphicFeatherType::outside},
        {"wide stroke on a star", QZShapeType::star, {50, 50, 300, 300}, 0, 1e5, QZGraphicFeatherType::none},
        {"tall frame", QZShapeType::rectangle, {100, 100, 160, 400'000}, 0, 10, QZGraphicFeatherType::center},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const ElementPtr target = QZGraphicElement::create(test.shape, test.frame, this);
        // The point list replaces the outline of the custom cases only; the star and the rectangle
        // keep their own.
        if (test.farPoint != 0) {
            target->path()->setAll({std::make_shared<QZBezierPoint>(QPointF(0, 0)),
                                    std::make_shared<QZBezierPoint>(QPointF(test.farPoint, 0.5)),
                                    std::make_shared<QZBezierPoint>(QPointF(1, 1)),
                                    std::make_shared<QZBezierPoint>(QPointF(0, 1))});
            target->path()->setIsClosed(true);
        }
        if (test.strokeWidth != 0) {
            target->stroke()->setEnabled(true);
            target->stroke()->setWidth(test.strokeWidth);
        }
        target->feather()->setType(test.feather);
        target->setFeatherRadius(20);

        EXPECT_TRUE(isFinite(target->drawingBounds(true)));
        EXPECT_TRUE(isFinite(target->drawingBounds(false)));
        // The answers are dropped, since these two calls only have to return.
        target->contentsUnderPoint(frame.center());
        target->pathUnderPoint(frame.topLeft(), 4);
        // Finishing at all is the check here; the time is the benchmark's.
        const QImage drawn = painted(*target);
        EXPECT_FALSE(drawn.isNull());
    }
}

TEST_F(ElementDrawing, ASubclassDrawsLastWithRotationAndOpacityButNoShadow)
{
    struct Badged : QZGraphicElement
    {
        using QZGraphicElement::QZGraphicElement;
        // Counts the passes over the interior and leaves the drawing itself to the base class.
        void drawInterior(DrawingContext &context, const QPainterPath &path, bool isClosedPath,
                          EaselElementDrawingHints hints, const QRectF &drawingBounds) override
        {
            ++interiors;
            QZGraphicElement::drawInterior(context, path, isClosedPath, hints, drawingBounds);
        }
        void drawAfterShadow(DrawingContext &context, const QPainterPath &, QWidget *,
                             EaselElementDrawingHints) override
        {
            // The badge covers x 20 to 40 and y 140 to 160, outside the frame. Turned by 180
            // degrees about (200, 150) it appears at x 360 to 380 and the same y.
            context.drawLayer({}, [](DrawingContext &layer) { layer.painter().fillRect(20, 140, 20, 20, Qt::red); });
        }
        int interiors = 0;
    };
    const auto badged = QZGraphicElement::create<Badged>(QZShapeType::rectangle, frame);
    badged->setRotation(180);
    badged->setOpacity(0.5);
    badged->shadow()->setEnabled(true);
    const QImage image = painted(*badged);
    // Half opacity applies to the badge too: 255 / 2 gives the alpha of 128.
    EXPECT_TRUE(isNear(colorAt(image, 370, 150), QColor(255, 0, 0, 128)));
    // Two below the badge there is nothing, so the enabled shadow belongs to the interior and not
    // to what is drawn after it.
    EXPECT_EQ(colorAt(image, 370, 162).alpha(), 0);
    EXPECT_EQ(badged->interiors, 2) << "once for the shadow, and once to show";
    // The second painting must look identical although it takes the kept shadow; its one interior
    // pass brings the count from 2 to 3.
    EXPECT_EQ(painted(*badged), image);
    EXPECT_EQ(badged->interiors, 3) << "the shadow is kept";
}

TEST_F(ElementDrawing, EveryEditThatChangesTheDrawingChangesItsRevision)
{
    // A free star, whose inner points can move without changing its box.
    const auto made = [&] {
        const ElementPtr star = QZGraphicElement::create(QZShapeType::star, {80, 60, 160, 140}, this);
        // Without its generator the outline is a plain list of points, which the case of the moved
        // inner point edits directly.
        star->path()->setShape(nullptr);
        star->stroke()->setEnabled(true);
        star->shadow()->setEnabled(true);
        return star;
    };
    // Takes the second point, an inner one, halfway to the centre of the unit frame: (0.6, 0.3)
    // would become (0.55, 0.4). Moving inwards cannot widen the box.
    const auto innerPointMoved = [](QZGraphicElement &star) {
        const QZBezierPointPtr &inner = star.path()->pathPoints().at(1);
        inner->setPoint((inner->point() + QPointF(0.5, 0.5)) / 2);
    };
    const struct
    {
        const char *edit;
        std::function<void(QZGraphicElement &)> change;
        // Does nothing by default. A case fills it in when its edit shows only in a certain state,
        // as a gradient's angle does only while the fill is a gradient.
        std::function<void(QZGraphicElement &)> prepare = [](QZGraphicElement &) {};
    } cases[] = {
        {"stroke colour", [](QZGraphicElement &e) { e.stroke()->setColor(Qt::magenta); }},
        {"stroke type", [](QZGraphicElement &e) { e.stroke()->setType(QZGraphicStrokeType::none); }},
        {"stroke width", [](QZGraphicElement &e) { e.stroke()->setWidth(e.stroke()->width() + 3); }},
        {"shadow colour", [](QZGraphicElement &e) { e.shadow()->setColor(Qt::magenta); }},
        {"shadow opacity", [](QZGraphicElement &e) { e.shadow()->setOpacity(e.shadow()->opacity() / 2); }},
        {"shadow type", [](QZGraphicElement &e) { e.shadow()->setType(QZGraphicShadowType::none); }},
        {"shadow angle", [](QZGraphicElement &e) { e.shadow()->setAngle(e.shadow()->angle() + 30); }},
        {"shadow offset", [](QZGraphicElement &e) { e.shadow()->setOffset(e.shadow()->offset() + 4); }},
        {"shadow radius", [](QZGraphicElement &e) { e.shadow()->setRadius(e.shadow()->radius() + 4); }},
        {"feather type", [](QZGraphicElement &e) { e.feather()->setType(QZGraphicFeatherType::center); }},
        {"feather radius", [](QZGraphicElement &e) { e.feather()->setRadius(e.feather()->radius() + 0.2); },
         [](QZGraphicElement &e) {
             // The radius shows only with a feather type that fades, so the type is set before the
             // first revision is read.
             e.feather()->setType(QZGraphicFeatherType::center);
             e.feather()->setRadius(0.2);
         }},
        {"feather radius of an open outline",
         [](QZGraphicElement &e) { e.feather()->setRadius(e.feather()->radius() + 0.2); },
         [](QZGraphicElement &e) {
             e.path()->setIsClosed(false);
             e.feather()->setType(QZGraphicFeatherType::center);
         }},
        {"feather type of a shape that fades",
         [](QZGraphicElement &e) { e.feather()->setType(QZGraphicFeatherType::outside); },
         [](QZGraphicElement &e) {
             // Both the old and the new type fade here, so the revision has to tell the types
             // apart and not just whether there is a feather.
             e.feather()->setType(QZGraphicFeatherType::inside);
             e.feather()->setRadius(0.3);
         }},
        {"fill colour", [](QZGraphicElement &e) { e.fill()->colorData()->setColor(Qt::magenta); }},
        {"fill type", [](QZGraphicElement &e) { e.fill()->setType(QZGraphicFillType::none); }},
        {"gradient colour", [](QZGraphicElement &e) { e.fill()->gradientData()->setFirstColor(Qt::magenta); },
         [](QZGraphicElement &e) { e.fill()->setType(QZGraphicFillType::gradient); }},
        {"gradient angle", [](QZGraphicElement &e) { e.fill()->gradientData()->setAngle(70); },
         [](QZGraphicElement &e) { e.fill()->setType(QZGraphicFillType::gradient); }},
        // A picture has a key once it has been drawn, which brings its bitmap.
        {"picture placement",
         [](QZGraphicElement &e) { e.fill()->imageProperties()->setScaleBehavior(QZScaleBehavior::stretchToFill); },
         [&](QZGraphicElement &e) {
             fillWithPicture(e).setScaleBehavior(QZScaleBehavior::scaleToFit);
             painted(e);
         }},
        {"picture flip", [](QZGraphicElement &e) { e.fill()->imageProperties()->setFlippedHorizontally(true); },
         [&](QZGraphicElement &e) {
             fillWithPicture(e);
             painted(e);
         }},
        {"a point moved inside the box", innerPointMoved},
        {"open", [](QZGraphicElement &e) { e.path()->setIsClosed(false); }},
        {"frame", [](QZGraphicElement &e) { e.setBounds(e.bounds().translated(3, 0)); }},
        {"rotation", [](QZGraphicElement &e) { e.setRotation(e.rotation() + 15); }},
        {"opacity", [](QZGraphicElement &e) { e.setOpacity(0.5); }},
    };
    for (const auto &[edit, change, prepare] : cases) {
        const ElementPtr star = made();
        const UndoDisabler disabler(&history);
        prepare(*star);
        const std::optional<size_t> before = star->drawingRevision();
        // This asks whether there is a revision at all; a value of 0 would pass.
        ASSERT_TRUE(before) << edit;
        const QRectF box = star->bounds();
        change(*star);
        const std::optional<size_t> after = star->drawingRevision();
        ASSERT_TRUE(after) << edit;
        EXPECT_NE(*after, *before) << edit;
        // If the box had changed as well, the new revision could come from the frame and would say
        // nothing about the points.
        if (std::string_view(edit) == "a point moved inside the box") {
            EXPECT_EQ(star->bounds(), box) << "the case holds";
        }
    }
}

TEST_F(ElementDrawing, AnOpenOutlineHasARevisionWhateverItsFillHolds)
{
    // It draws no fill, so a picture in it is never drawn, and never brings the bitmap that its key takes in; nor
    // does its shadow take the fill in, whose blur, kept from before a move by a fraction of a pixel, still serves.
    element->path()->setIsClosed(false);
    element->stroke()->setEnabled(true);
    element->shadow()->setEnabled(true);
    element->shadow()->setRadius(6);
    fillWithPicture(*element);
    // Makes the shadow's blur before the move, so that the drawings below can reuse it.
    painted(*element);
    element->setBounds(element->bounds().translated(0.37, 0.21));
    // Read before the next painting and compared after it, so neither painting nor the change of
    // fill may alter it.
    const std::optional<size_t> revision = element->drawingRevision();
    ASSERT_TRUE(revision);
    const QImage drawn = painted(*element);
    element->fill()->setType(QZGraphicFillType::color);
    // The images must be equal byte for byte, which shows that the unused fill reaches neither the
    // outline nor its shadow.
    EXPECT_EQ(painted(*element), drawn);
    EXPECT_EQ(element->drawingRevision(), revision) << "the same drawing, the same revision";
}

} // namespace
} // namespace qz::test
