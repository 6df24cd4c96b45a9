#include <benchmarks/Comparison.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/MediaProbe.h>
#include <testing/WrittenMedia.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace qz::showcase {
namespace {

/// Past the thumbnail's position, so that the still is decoded from the only key frame.
constexpr int filmFrames = 80;

/// An 8K film, written once for the run. Its frames cost their decoder about what those of a real one do.
const QUrl &film()
{
    static const QTemporaryDir folder;
    static const QUrl url = [] {
        const QString path = folder.filePath("8K.mp4");
        return test::written::driftingVideo(path, {7680, 4320}, filmFrames) ? QUrl::fromLocalFile(path) : QUrl();
    }();
    return url;
}

std::shared_ptr<QZMediaFill> probedFilm()
{
    const auto fill = QZMediaFill::mediaFill(film());
    if (const auto metadata = probe(*fill))
        fill->silentlyUpdateMetadata(*metadata);
    return fill;
}

/// Moves the thumbnail between two frames, so that each pass asks for a frame that was not shown.
double nextPosition()
{
    static bool later = false;
    later = !later;
    return later ? 3.04 : 3.0;
}

/// The time that a new thumbnail position takes of the GUI thread. The frame comes from another thread, and the time
/// until it is shown is the counter "shown_ms".
const Comparison thumbnail(
    "film-thumbnail",
    [](benchmark::State &state) {
        if (film().isEmpty())
            return state.SkipWithError("The film could not be written.");
        Cue cue("Film", Qt::black, probedFilm());
        QElapsedTimer waiting;
        double shown = 0;
        for (auto _ : state) {
            waiting.start();
            cue.fill()->videoProperties()->setThumbnailPosition(nextPosition());
            state.PauseTiming();
            while (cue.isReadingThumbnail())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            shown += double(waiting.elapsed());
            state.ResumeTiming();
        }
        state.counters["shown_ms"] = shown / double(state.iterations());
    },
    // The same frame read on the GUI thread, as every thumbnail once was.
    [](benchmark::State &state) {
        if (film().isEmpty())
            return state.SkipWithError("The film could not be written.");
        const auto fill = probedFilm();
        for (auto _ : state) {
            fill->videoProperties()->setThumbnailPosition(nextPosition());
            benchmark::DoNotOptimize(makeThumbnail(*fill));
        }
    },
    2);

/// What the probe of the same film takes, of which most is decoding its first frame to see that it decodes.
void filmProbe(benchmark::State &state)
{
    if (film().isEmpty())
        return state.SkipWithError("The film could not be written.");
    const auto fill = QZMediaFill::mediaFill(film());
    for (auto _ : state)
        benchmark::DoNotOptimize(probe(*fill));
}
BENCHMARK(filmProbe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace qz::showcase
