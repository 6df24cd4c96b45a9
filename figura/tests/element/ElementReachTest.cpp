#include <figura/tests/element/ElementFixture.h>
#include <platform/drawing/DrawingInternals.h>

#include <QtMath>

#include <cmath>
#include <string>

namespace qz::test {
namespace {

using ElementReach = ElementFixture;

/// A free closed outline of corner points, given in units of its frame.
ElementPtr outline(QZGraphicElementParent *owner, const QRectF &frame, const QList<QPointF> &points)
{
    const ElementPtr target = QZGraphicElement::create(QZShapeType::custom, frame, owner);
    QList<QZBezierPointPtr> corners;
    for (const QPointF &point : points)
        corners.append(std::make_shared<QZBezierPoint>(point));
    target->path()->setAll(corners);
    target->path()->setIsClosed(true);
    return target;
}

/// Pixels of the layers, shadows and masks that one drawing into `image` makes.
quint64 renderedPixels(QZGraphicElement &target, QImage &image, const QTransform &transform = {})
{
    image.fill(Qt::transparent);
    RenderedPixelCounter counter;
    QPainter painter(&image);
    painter.setTransform(transform);
    DrawingContext context(painter);
    DrawingInternals::setRenderedPixelCounter(context, &counter);
    target.draw(context, true, {});
    return counter.pixels();
}

struct Spike
{
    const char *name;
    QRectF frame;
    QList<QPointF> points; ///< The second reaches far out of the frame.
    QPointF inside;        ///< The second back inside the frame.
    void (*decorate)(QZGraphicElement &);
};

/// The last two lie near the bottom of the screen and reach down off it, so that about as much of them shows as of
/// their peers.
const Spike spikes[] = {
    {"thin spike, inside feather",
     {10, 10, 1, 1000},
     {{0.5, 0}, {0.98, -136.8}, {0.79, 0.9}, {0.21, 0.9}, {0.02, 0.35}},
     {0.98, 0.05},
     [](QZGraphicElement &target) {
         target.feather()->setType(QZGraphicFeatherType::inside);
         target.setFeatherRadius(1);
     }},
    {"centre feather and a shadow",
     {300, 900, 0.5, 140},
     {{0.5, 0}, {0.5, 900}, {0, 0.5}, {1, 0.5}},
     {0.5, 1},
     [](QZGraphicElement &target) {
         target.feather()->setType(QZGraphicFeatherType::center);
         target.setFeatherRadius(0.8);
         target.shadow()->setEnabled(true);
     }},
    {"stroke, wide shadow, outside feather",
     {600, 700, 2, 300},
     {{0.5, 0}, {0.5, 100}, {1, 0.5}, {0, 0.5}},
     {0.5, 1},
     [](QZGraphicElement &target) {
         target.stroke()->setEnabled(true);
         target.stroke()->setWidth(12);
         target.shadow()->setEnabled(true);
         target.shadow()->setRadius(30);
         target.feather()->setType(QZGraphicFeatherType::outside);
         target.setFeatherRadius(1);
     }},
};

// What a drawing costs beyond painting straight on the device goes with the pixels of the images that it makes.
TEST_F(ElementReach, AFarAnchorCostsAboutAsMuchAsOneInsideTheFrame)
{
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (const Spike &spike : spikes) {
        SCOPED_TRACE(spike.name);
        const ElementPtr far = outline(this, spike.frame, spike.points);
        QList<QPointF> near = spike.points;
        near[1] = spike.inside;
        const ElementPtr peer = outline(this, spike.frame, near);
        spike.decorate(*far);
        spike.decorate(*peer);
        quint64 peerPixels = 0, farPixels = 0;
        const double peerSeconds = processorSeconds([&] { peerPixels = renderedPixels(*peer, screen); });
        const double farSeconds = processorSeconds([&] { farPixels = renderedPixels(*far, screen); });
        EXPECT_GT(peerPixels, 0u);
        EXPECT_LT(farPixels, 2 * peerPixels);
        // Either takes a few milliseconds; the far one took seconds when its whole reach was blurred.
        EXPECT_LT(farSeconds, std::max(0.2, 10 * peerSeconds));
    }
}

TEST_F(ElementReach, WhatShowsOfAFarReachingShapeIsDrawnAsFromTheWhole)
{
    const struct
    {
        double tip; ///< In units of the frame, far above it.
        int above;  ///< Points above the window that hold the whole drawing.
        int shaft;  ///< How far the second window looks up the shaft.
        int largestDifference;
    } cases[] = {
        // Blurred only near the window, and filled whole.
        {-19, 2500, 400, 0},
        // Filled from an outline cut down to the window too, which leaves antialiasing a level or two apart.
        {-60, 8000, 3200, 2},
    };
    for (const auto &[tip, above, shaft, largestDifference] : cases) {
        SCOPED_TRACE(tip);
        const ElementPtr spike = outline(this, {100, 100, 200, 100}, {{0.3, 0}, {0.5, tip}, {0.7, 0}, {0.5, 1}});
        spike->feather()->setType(QZGraphicFeatherType::inside);
        spike->setFeatherRadius(0.5);
        spike->shadow()->setEnabled(true);
        spike->shadow()->setOffset(10);
        spike->shadow()->setRadius(8);
        QImage whole(400, 300 + above, QImage::Format_ARGB32_Premultiplied);
        const quint64 wholePixels = renderedPixels(*spike, whole, QTransform::fromTranslate(0, above));
        // Windows onto the element's foot and onto its shaft.
        for (const int shift : {0, shaft}) {
            SCOPED_TRACE(shift);
            QImage window(400, 300, QImage::Format_ARGB32_Premultiplied);
            EXPECT_LT(renderedPixels(*spike, window, QTransform::fromTranslate(0, shift)) * 4, wholePixels);
            const QImage expected = whole.copy(0, above - shift, 400, 300);
            EXPECT_GT(window.pixelColor(200, 150).alpha(), 150);
            int largest = 0;
            for (qsizetype i = 0; i < window.sizeInBytes(); ++i)
                largest = std::max(largest, std::abs(window.constBits()[i] - expected.constBits()[i]));
            EXPECT_LE(largest, largestDifference);
        }
    }
}

/// What may be painted of an outline that is grown by `growth` points: the outline with a stroke of twice that width
/// and mitres up to a stroke's limit, and a pixel beyond for antialiasing.
QImage reachOf(const QPainterPath &outline, double growth, const QSize &size, const QTransform &transform)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(transform);
    QPainterPath area = outline;
    if (growth > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * growth);
        stroker.setJoinStyle(Qt::SvgMiterJoin);
        stroker.setMiterLimit(10);
        area.addPath(stroker.createStroke(outline));
    }
    area.setFillRule(Qt::WindingFill);
    QPen margin(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    margin.setCosmetic(true);
    painter.setPen(margin);
    painter.setBrush(Qt::black);
    painter.drawPath(area);
    return image;
}

TEST_F(ElementReach, AFeatherFollowsItsShapeAtEveryCornerAngle)
{
    struct Case
    {
        std::string name;
        QRectF frame;
        QList<QPointF> points;
        QTransform transform = {};
    };
    std::vector<Case> cases = {
        {"a triangle 1 wide and 400 tall", {200, 20, 1, 400}, {{0.5, 0}, {1, 1}, {0, 1}}},
        {"the far spike", {10, 10, 1, 1000}, spikes[0].points, QTransform::fromTranslate(190, 100)},
    };
    for (const double angle : {1, 2, 3, 5, 8, 12, 20, 30, 45, 60, 90, 120, 150, 165, 170, 175, 178, 179}) {
        const double halfTangent = std::tan(qDegreesToRadians(angle) / 2);
        // Some 240 points tall, or 360 wide where that would be wider.
        const QSizeF size = angle <= 90 ? QSizeF(480 * halfTangent, 240) : QSizeF(360, 180 / halfTangent);
        const QRectF frame(QPointF(210, 220) - QPointF(size.width(), size.height()) / 2, size);
        cases.push_back({std::to_string(int(angle)) + "° apex", frame, {{0.5, 0}, {1, 1}, {0, 1}}});
        // A notch that opens by the angle, cut into a square from the middle of its top edge.
        const QRectF square(90, 30, 240, 240);
        const double depth = std::min(0.8, 0.45 / halfTangent);
        const double opening = depth * halfTangent;
        cases.push_back({std::to_string(int(angle)) + "° notch",
                         square,
                         {{0, 0}, {0.5 - opening, 0}, {0.5, depth}, {0.5 + opening, 0}, {1, 0}, {1, 1}, {0, 1}}});
    }

    const QSize size(420, 1100);
    for (const Case &test : cases) {
        const ElementPtr target = outline(this, test.frame, test.points);
        const QPainterPath plain = target->pathFor(target->bounds(), true).value();
        const QImage shape = reachOf(plain, 0, size, test.transform);
        int shapePixels = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                shapePixels += shape.pixelColor(x, y).alpha() > 0;
        }
        for (const auto type :
             {QZGraphicFeatherType::inside, QZGraphicFeatherType::center, QZGraphicFeatherType::outside}) {
            SCOPED_TRACE(testing::Message() << test.name << ", feather " << int(type));
            target->feather()->setType(type);
            target->setFeatherRadius(1);
            const double growth = target->feather()->outlineGrowth(target->bounds());
            const QImage reach = reachOf(plain, growth, size, test.transform);
            const QRect drawingBounds =
                test.transform.mapRect(target->drawingBounds(true)).toAlignedRect().adjusted(-1, -1, 1, 1);

            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            renderedPixels(*target, image, test.transform);
            int astray = 0, outOfBounds = 0, onShape = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (image.pixelColor(x, y).alpha() == 0)
                        continue;
                    astray += reach.pixelColor(x, y).alpha() == 0;
                    outOfBounds += !drawingBounds.contains(x, y);
                    onShape += shape.pixelColor(x, y).alpha() > 0;
                }
            }
            EXPECT_EQ(astray, 0) << "pixels beyond the outline grown by " << growth;
            EXPECT_EQ(outOfBounds, 0) << "pixels outside the drawing bounds";
            // Thin shapes fade through, and the margin around each counts too.
            EXPECT_GT(4 * onShape, shapePixels) << "pixels painted of the shape's";
        }
    }
}

} // namespace
} // namespace qz::test
