// One element drawn on a screen, against the same element drawn where it costs least.

#include <benchmarks/Comparison.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <platform/drawing/DrawingContext.h>

#include <QImage>
#include <QPainter>

namespace qz {
namespace {

constexpr QSize screenSize(1920, 1080);

/// A thin closed outline with an inside feather, as a pasted element may be. `tip` is the y of its second corner, in
/// units of its frame.
std::shared_ptr<QZGraphicElement> spike(double tip)
{
    const auto element = QZGraphicElement::create(QZShapeType::custom, {10, 10, 1, 1000});
    QList<QZBezierPointPtr> corners;
    for (const QPointF point : {QPointF(0.5, 0), {0.98, tip}, {0.79, 0.9}, {0.21, 0.9}, {0.02, 0.35}})
        corners.append(std::make_shared<QZBezierPoint>(point));
    element->path()->setAll(corners);
    element->path()->setIsClosed(true);
    element->feather()->setType(QZGraphicFeatherType::inside);
    element->setFeatherRadius(1);
    return element;
}

void draw(benchmark::State &state, double tip)
{
    const auto element = spike(tip);
    QImage screen(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    // Over what the last step drew, which costs the same and leaves clearing the screen out of the measure.
    for (auto _ : state) {
        QPainter painter(&screen);
        DrawingContext context(painter);
        element->draw(context, true, {});
    }
}

// Its far corner 137 frames above, and back inside the frame.
const Comparison cases[] = {
    {"draw-spike", [](benchmark::State &state) { draw(state, -136.8); },
     [](benchmark::State &state) { draw(state, 0.05); }},
};

} // namespace
} // namespace qz
