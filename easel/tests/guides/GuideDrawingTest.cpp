#include <easel/canvas/CanvasInternals.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/tests/support/CanvasFixture.h>

#include <QImage>
#include <QRegion>

#include <cmath>

namespace qz::test {
namespace {

using enum QZRulerGuidelineOrientation;
using Type = EaselGuidelineType;

class GuideDrawingTest : public CanvasFixture
{
protected:
    /// The view painted into a picture of its own device scale, with what lies outside `region` left magenta.
    QImage paint(const QRegion &region) const
    {
        const double scale = view()->devicePixelRatio();
        QImage image(view()->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        view()->render(&image, region.boundingRect().topLeft(), region);
        return image;
    }

    /// The device pixels of a part that lies on whole pixels.
    static QImage pixelsOf(const QImage &image, const QRect &part)
    {
        const double scale = image.devicePixelRatio();
        return image.copy(QRect(QPoint(qRound(part.x() * scale), qRound(part.y() * scale)), part.size() * scale));
    }
};

// Lines across the whole canvas are stroked only near what is repainted, which must leave every pixel there as a
// stroke of the whole line leaves it.
TEST_F(GuideDrawingTest, LinesRepaintedInSmallPartsShowThereWhatAWholeRepaintShows)
{
    // Off whole pixels, so that every line has antialiased edges.
    canvas.setMagnificationFactor(1.37);
    host.guidelines = {std::make_shared<TestGuideline>(vertical, 301.3),
                       std::make_shared<TestGuideline>(horizontal, 207.9)};
    host.fixedGuidelines = {std::make_shared<TestGuideline>(vertical, 120.55),
                            std::make_shared<TestGuideline>(horizontal, 400.2)};
    canvas.setAlwaysShowFixedGuidelines(true);
    CanvasGuides &guides = CanvasInternals::guides(canvas);
    const QRectF far(20.3, 30.7, 500.1, 480.6);
    guides.setDynamicGuidelines({
        {Type::horizontal, 250.45, far, QUuid::createUuid()},
        {Type::vertical, 410.85, far, QUuid::createUuid()},
        {Type::horizontal, 330.15, far, QUuid::createUuid()},
        {{Type::equalHorizontalSpacing, QRectF(40, 240, 50, 30), QRectF(200, 250, 50, 40)},
         0,
         far,
         QUuid::createUuid()},
    });

    // Whole points that are multiples of 4 lie on whole pixels at 1.25, 1.5, 2 and 3 pixels to a point. The parts
    // cross every line, some near its ends, and one arrow.
    const auto at = [&](QPointF point) {
        const QPoint inView = canvas.scrollView()->mapFromDocument(point).toPoint();
        return QPoint(inView.x() / 4 * 4, inView.y() / 4 * 4);
    };
    QRegion parts;
    for (const QPointF &point : {QPointF(301.3, 100),
                                 {301.3, 500},
                                 {100, 207.9},
                                 {700, 207.9},
                                 {120.55, 12},
                                 {780, 400.2},
                                 {200, 250.45},
                                 {410.85, 300},
                                 {300, 330.15},
                                 {140, 265}}) {
        parts += QRect(at(point) - QPoint(8, 8), QSize(16, 16));
    }
    parts += QRect(at({250, 330.15}), QSize(4, 4));
    // At the window's edges, where the stretch of a line across the canvas reaches past the window.
    parts += QRect(QPoint(0, at({100, 207.9}).y() - 8), QSize(16, 16));
    parts += QRect(QPoint(at({301.3, 100}).x() - 8, 0), QSize(16, 16));

    const QImage whole = paint(view()->rect());
    const QImage cut = paint(parts);
    for (const QRect &part : parts)
        EXPECT_EQ(pixelsOf(cut, part), pixelsOf(whole, part)) << part.x() << ", " << part.y();
}

// A line that reaches past the window's right or bottom edge, stroked with an arrow in its set, is cut short near each
// part repainted there: at the window's last column or row, a part of any size must show what a whole repaint does.
TEST_F(GuideDrawingTest, LinesPastTheWindowShowInItsLastColumnAndRowAsInAWholeRepaint)
{
    const QSize size = view()->size();
    for (const double magnification : {1.37, 0.57018, 1.448}) {
        canvas.setMagnificationFactor(magnification);
        CanvasGuides &guides = CanvasInternals::guides(canvas);
        // Matched to an element far beyond the window to the right and below.
        const QRectF beyond(60.3, 40.7, 4000.1, 3000.6);
        guides.setDynamicGuidelines({
            {Type::horizontal, 250.45, beyond, QUuid::createUuid()},
            {Type::vertical, 410.85, beyond, QUuid::createUuid()},
            {{Type::equalHorizontalSpacing, QRectF(40, 240, 50, 30), QRectF(200, 250, 50, 40)},
             0,
             beyond,
             QUuid::createUuid()},
        });
        const QPoint crossing = canvas.scrollView()->mapFromDocument(QPointF(410.85, 250.45)).toPoint();
        // Repainted too, so that the arrow sends its set to the painter.
        const QRect arrow(canvas.scrollView()->mapFromDocument(QPointF(140, 265)).toPoint() - QPoint(8, 8),
                          QSize(16, 16));
        const QImage whole = paint(view()->rect());
        // Parts that end at the last column or row, as wide or as tall as a part of a drag step or of a whole repaint.
        for (const int extent : {16, 122, 333, 701}) {
            for (const QRect &part : {QRect(size.width() - extent, crossing.y() - 8, extent, 17),
                                      QRect(crossing.x() - 8, size.height() - extent, 17, extent)}) {
                const QRect shown = part & view()->rect();
                EXPECT_EQ(pixelsOf(paint(QRegion(shown) + arrow), shown), pixelsOf(whole, shown))
                    << shown.x() << ", " << shown.y() << ", " << shown.width() << " x " << shown.height() << " at "
                    << magnification << "x";
            }
        }
    }
}

// A step of a drag mostly moves the ends of the matched lines, and only the ends are repainted.
TEST_F(GuideDrawingTest, MatchedLinesThatGrowShrinkMoveAppearOrGoLeaveNothingStale)
{
    canvas.setMagnificationFactor(1.37);
    host.fixedGuidelines = {std::make_shared<TestGuideline>(horizontal, 400.2)};
    canvas.setAlwaysShowFixedGuidelines(false);
    CanvasGuides &guides = CanvasInternals::guides(canvas);
    const auto matched = [](Type::Kind kind, double location, const QRectF &source) {
        return EaselGuideline{kind, location, source, QUuid::createUuid()};
    };
    const QRectF near(300.3, 200.7, 40.1, 30.6);
    const QRectF far(20.3, 30.7, 500.1, 480.6);
    const EaselGuidelineList steps[] = {
        {matched(Type::horizontal, 250.45, near), matched(Type::vertical, 410.85, near)},
        {matched(Type::horizontal, 250.45, far), matched(Type::vertical, 410.85, far)},
        {matched(Type::horizontal, 250.45, near), matched(Type::vertical, 410.85, far.adjusted(0, 50.3, 0, -20.1))},
        {matched(Type::horizontal, 251.1, near), matched(Type::fixedRulerHorizontal, 400.2, far)},
        {matched(Type::horizontal, 400.2, far),
         matched(Type::fixedRulerHorizontal, 400.2, far),
         {{Type::equalHorizontalSpacing, QRectF(40, 240, 50, 30), QRectF(200, 250, 50, 40)}, 0, far, QUuid()}},
        {{{Type::equalHorizontalSpacing, QRectF(40, 240, 50, 30), QRectF(230, 250, 50, 40)}, 0, far, QUuid()}},
        {},
    };
    for (const EaselGuidelineList &step : steps) {
        guides.setDynamicGuidelines(step);
        EXPECT_TRUE(isScreenUpToDate()) << "with " << step.size() << " guidelines";
    }
}

} // namespace
} // namespace qz::test
