// A stroke drawn as a drag draws one, every few milliseconds, with the drawing layer's helper threads as many as it
// starts by default, against the same stroke drawn on the calling thread alone: what each stroke takes of the wall
// clock, and of the processor across all of the process's threads, the helpers' looking out for work included.

#include <benchmarks/Comparison.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingThreads.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace qz {
namespace {

/// How often a drag draws.
constexpr std::chrono::microseconds dragStep(3000);

/// A star of 20 points, radii 500 and 100, in the middle of a screen of 1920 × 1080 pixels.
QPainterPath star()
{
    constexpr int points = 20;
    const QPointF centre(960, 540);
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points;
        const QPointF corner = centre + (i % 2 ? 100 : 500) * QPointF(std::sin(angle), -std::cos(angle));
        i == 0 ? path.moveTo(corner) : path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

double processorSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

enum class Measure { Wall, Processor };

/// Strokes the star once every drag step, with `helpers` threads, or the default where negative; reports the stroke's
/// wall time, or the processor time from its start to the next step's.
template<Measure measure, int helpers>
void dragged(benchmark::State &state)
{
    setDrawingThreads(helpers);
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    const QPainterPath path = star();
    const QColor colour(30, 60, 200);
    for (auto _ : state) {
        const double processorAtStart = processorSeconds();
        const auto start = std::chrono::steady_clock::now();
        {
            QPainter painter(&screen);
            DrawingContext context(painter);
            context.strokePath(path, colour, 1);
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        std::this_thread::sleep_until(start + dragStep);
        state.SetIterationTime(measure == Measure::Wall ? wall.count() : processorSeconds() - processorAtStart);
    }
    setDrawingThreads(-1);
}

const Comparison cases[] = {
    {"stroke-star-dragged", dragged<Measure::Wall, -1>, dragged<Measure::Wall, 0>, 0, Comparison::Timing::Reported},
    {"stroke-star-dragged-cpu", dragged<Measure::Processor, -1>, dragged<Measure::Processor, 0>, 0,
     Comparison::Timing::Reported},
};

} // namespace
} // namespace qz
