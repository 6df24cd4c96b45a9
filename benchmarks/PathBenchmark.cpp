#include <benchmarks/Comparison.h>
#include <figura/path/QZGraphicPath.h>

#include <QPainterPathStroker>

namespace qz {
namespace {

const QRectF frame(0, 0, 1920, 1080);

/// A free path of 1,000 corners.
std::shared_ptr<QZGraphicPath> largePath()
{
    QZGraphicPath star(QZShapeType::star);
    star.popoverParameterChanged({.key = QStringLiteral("point"), .displayName = {}, .value = 500});
    return std::make_shared<QZGraphicPath>(nullptr, star.pathPoints(), true);
}

/// A feathered element that is being moved asks for its inset outline at a new place in every frame.
void insetWhileMoving(benchmark::State &state)
{
    const auto path = largePath();
    double x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(path->path(frame.translated(++x, 0), false, 8));
}

void strokeWhileMoving(benchmark::State &state)
{
    const QPainterPath outline = *largePath()->path(frame);
    QPainterPathStroker stroker;
    stroker.setWidth(16);
    double x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(stroker.createStroke(outline.translated(++x, 0)));
}

/// The canvas asks several times for each mouse move and paint.
void controlPoints(benchmark::State &state)
{
    const auto path = largePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(path->controlPoints());
}

/// What it would cost merely to give each mid point a random identity.
void freshIdentities(benchmark::State &state)
{
    const qsizetype count = largePath()->pathPoints().size();
    for (auto _ : state) {
        for (qsizetype i = 0; i < count; ++i)
            benchmark::DoNotOptimize(QUuid::createUuid());
    }
}

const Comparison inset("path_inset_while_moving", insetWhileMoving, strokeWhileMoving);
const Comparison points("path_control_points", controlPoints, freshIdentities);

} // namespace
} // namespace qz
