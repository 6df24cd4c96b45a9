#include <benchmarks/Comparison.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/MediaProbe.h>
#include <testing/WrittenMedia.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace qz::showcase {
namespace {

const QTemporaryDir &folder()
{
    static const QTemporaryDir written;
    return written;
}

/// An 8K film of a few frames, written once for the run.
const QUrl &film()
{
    static const QUrl url = [] {
        const QString path = folder().filePath("8K.mp4");
        return test::written::driftingVideo(path, {7680, 4320}, 3) ? QUrl::fromLocalFile(path) : QUrl();
    }();
    return url;
}

/// A 48-megapixel PNG, which its decoder cannot read at a reduced size.
const QUrl &photo()
{
    static const QUrl url = [] {
        QFile file(folder().filePath("48 MP.png"));
        if (!file.open(QIODevice::WriteOnly) || file.write(test::written::blackPng({8000, 6000})) < 0)
            return QUrl();
        return QUrl::fromLocalFile(file.fileName());
    }();
    return url;
}

/// The time that adding an item takes of the GUI thread. What is read on other threads is waited for with the timer
/// paused, and the time until the item is checked and its thumbnail shown is the counter "ready_ms".
void addItem(benchmark::State &state, const QUrl &url)
{
    if (url.isEmpty())
        return state.SkipWithError("The file could not be written.");
    QElapsedTimer waiting;
    double ready = 0;
    for (auto _ : state) {
        waiting.start();
        const Cue cue("Item", Qt::black, QZMediaFill::mediaFill(url));
        state.PauseTiming();
        while (cue.isReadingThumbnail() || cue.isCheckingFile())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ready += double(waiting.elapsed());
        state.ResumeTiming();
    }
    state.counters["ready_ms"] = ready / double(state.iterations());
}

/// Deciding on the GUI thread whether the file can be used and reading its thumbnail there, as the probe once did.
void probeAndThumbnail(benchmark::State &state, const QUrl &url)
{
    if (url.isEmpty())
        return state.SkipWithError("The file could not be written.");
    for (auto _ : state) {
        const auto fill = QZMediaFill::mediaFill(url);
        if (const auto metadata = probe(*fill))
            fill->silentlyUpdateMetadata(*metadata);
        benchmark::DoNotOptimize(makeThumbnail(*fill));
    }
}

const Comparison addingFilm(
    "add-film", [](benchmark::State &state) { addItem(state, film()); },
    [](benchmark::State &state) { probeAndThumbnail(state, film()); }, 3);

const Comparison addingPhoto(
    "add-photo", [](benchmark::State &state) { addItem(state, photo()); },
    [](benchmark::State &state) { probeAndThumbnail(state, photo()); }, 3);

} // namespace
} // namespace qz::showcase
