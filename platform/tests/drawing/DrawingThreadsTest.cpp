#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingInternals.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/drawing/Rasteriser.h>
#include <platform/tests/drawing/Star.h>

#include <QFont>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qz {
namespace {

using test::star;

using namespace std::chrono_literals;

const QSize screen(960, 540);

/// Sets the helpers for a test, and the default back after it.
struct HelperCount
{
    explicit HelperCount(int helpers) { setDrawingThreads(helpers); }
    ~HelperCount() { setDrawingThreads(-1); }
    Q_DISABLE_COPY_MOVE(HelperCount)
};

/// Where the helper that a `SharingWatch` holds back lingers: in the first part of the work that it takes, or in one
/// that it takes after that.
enum class Linger { InFirstPart, InLaterPart };

/// Watches the threads that run a callback of shared work: which they are, and how many are inside it now. It makes
/// a helper take part where there are helpers, on any number of processors, and hold a part for a while: the first
/// call on the thread that shares the work out waits until a helper lingers in a part, so that a thread that returns
/// while a helper still works on one shows.
class SharingWatch
{
public:
    SharingWatch(int helpers, Linger linger = Linger::InFirstPart)
        : m_helpers(helpers)
        , m_linger(linger)
        , m_caller(std::this_thread::get_id())
    {}

    /// Marks a call of the callback, for the part of the work `part`, as inside while it lives.
    class Inside
    {
    public:
        Inside(SharingWatch &watch, int part)
            : m_watch(watch)
        {
            m_watch.enter(part);
        }
        ~Inside() { --m_watch.m_inside; }
        Q_DISABLE_COPY_MOVE(Inside)

    private:
        SharingWatch &m_watch;
    };

    int inside() const { return m_inside.load(); }
    size_t threadCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_threads.size();
    }
    /// Whether this is the helper that lingers, once it has begun to: one to throw from.
    bool isLingering() const
    {
        const std::lock_guard lock(m_mutex);
        return m_isLingering && m_lingerer == std::this_thread::get_id();
    }

private:
    void enter(int part)
    {
        ++m_inside;
        const std::thread::id self = std::this_thread::get_id();
        std::unique_lock lock(m_mutex);
        m_threads.insert(self);
        if (m_helpers == 0)
            return;
        if (self == m_caller) {
            if (!std::exchange(m_callerWaited, true))
                m_lingering.wait_for(lock, 5s, [&] { return m_isLingering; });
            return;
        }
        if (m_lingerer == std::thread::id()) {
            m_lingerer = self;
            m_firstPart = part;
        }
        if (m_lingerer != self || m_isLingering || (m_linger == Linger::InLaterPart && part == m_firstPart))
            return;
        m_isLingering = true;
        m_lingering.notify_all();
        lock.unlock();
        std::this_thread::sleep_for(20ms);
    }

    const int m_helpers;
    const Linger m_linger;
    const std::thread::id m_caller;
    std::atomic<int> m_inside{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_lingering;
    std::set<std::thread::id> m_threads;
    bool m_callerWaited = false;
    std::thread::id m_lingerer;
    int m_firstPart = 0;
    bool m_isLingering = false;
};

/// The levels of each row of the screen that a sweep hands over, and how often each row came.
struct SweptRows
{
    SweptRows()
        : levels(size_t(screen.height()), std::vector<uchar>(size_t(screen.width())))
        , counts(size_t(screen.height()))
    {}

    void add(int y, std::span<const Rasteriser::Run> runs)
    {
        ++counts[size_t(y)];
        for (const Rasteriser::Run &run : runs)
            std::copy_n(run.levels, run.length, levels[size_t(y)].begin() + run.x);
    }
    bool isEachRowOnce() const
    {
        return std::ranges::all_of(counts, [](const std::atomic<int> &count) { return count.load() <= 1; });
    }

    std::vector<std::vector<uchar>> levels;
    std::vector<std::atomic<int>> counts;
};

/// Many small subpaths, which are outlined a group at a time on several threads.
QPainterPath scatteredStars()
{
    QPainterPath path;
    for (int i = 0; i < 60; ++i)
        path.addPath(star(QPointF(40 + (i % 12) * 78.3, 50 + (i / 12) * 101.7), 36, 14, 10));
    return path;
}

/// One long subpath, which is added a run of its elements at a time on several threads.
QPainterPath longZigzag()
{
    QPainterPath path(QPointF(10, 500));
    for (int i = 1; i <= 3000; ++i)
        path.lineTo(10 + 0.31 * i, 500 - 430 * std::abs(std::sin(i * 0.05)));
    return path;
}

/// A path that the rasteriser shares out in a way of its own.
struct Route
{
    const char *what;
    QPainterPath path;
    bool isOutlined;      ///< Stroked 3 px, subpath by subpath.
    bool isOutlineShared; ///< Groups of its subpaths outlined on several threads.
};

std::vector<Route> routes()
{
    return {{"a large outline swept in bands", star(QPointF(480, 270), 260, 60, 40), true, false},
            {"subpaths outlined in groups", scatteredStars(), true, true},
            {"a long subpath added in runs", longZigzag(), false, false}};
}

/// The rows of `route` added and swept on this thread alone.
SweptRows sweptAlone(const Route &route)
{
    Rasteriser rasteriser(QRect(QPoint(), screen), QRectF(QPoint(), screen));
    if (route.isOutlined)
        rasteriser.addPath(strokedCopy(route.path, 3), QTransform());
    else
        rasteriser.addPath(route.path, QTransform());
    SweptRows rows;
    rasteriser.sweep([&](int y, std::span<const Rasteriser::Run> runs) { rows.add(y, runs); });
    return rows;
}

TEST(DrawingThreads, SharedWorkComesOutAsOnOneThreadWithAnyNumberOfHelpers)
{
    // Whatever the processors, the helpers asked for take part, no more of them, and the work is over when the
    // thread that shared it out goes on, however long a helper takes over its first part or a later one: every row
    // once, and no callback still at work.
    for (const int helpers : {0, 1, 3}) {
        for (const Linger linger : {Linger::InFirstPart, Linger::InLaterPart}) {
            for (const Route &route : routes()) {
                SCOPED_TRACE(testing::Message() << route.what << ", " << helpers << " helpers, lingering in the "
                                                << (linger == Linger::InFirstPart ? "first" : "a later") << " part");
                const SweptRows alone = sweptAlone(route);
                const HelperCount count(helpers);
                SharingWatch outlining(route.isOutlineShared ? helpers : 0, linger);
                SharingWatch sweeping(helpers, linger);
                Rasteriser rasteriser(QRect(QPoint(), screen), QRectF(QPoint(), screen));
                std::atomic<int> outlines = 0;
                if (route.isOutlined) {
                    rasteriser.addPathAcrossThreads(route.path, QTransform(), [&](const QPainterPath &part) {
                        const SharingWatch::Inside inside(outlining, outlines++);
                        return strokedCopy(part, 3);
                    });
                } else {
                    rasteriser.addPathAcrossThreads(route.path, QTransform());
                }
                EXPECT_EQ(outlining.inside(), 0) << "outlined";
                EXPECT_LE(outlining.threadCount(), size_t(helpers) + 1);
                SweptRows rows;
                rasteriser.sweepAcrossThreads([&](int y, std::span<const Rasteriser::Run> runs) {
                    const SharingWatch::Inside inside(sweeping, y / Rasteriser::bandRows);
                    rows.add(y, runs);
                });
                EXPECT_EQ(sweeping.inside(), 0) << "swept";
                EXPECT_LE(sweeping.threadCount(), size_t(helpers) + 1);
                EXPECT_GE(sweeping.threadCount(), helpers > 0 ? 2u : 1u) << "a helper took part";
                if (route.isOutlineShared) {
                    EXPECT_GE(outlining.threadCount(), helpers > 0 ? 2u : 1u) << "a helper outlined";
                }
                EXPECT_TRUE(rows.isEachRowOnce());
                EXPECT_TRUE(rows.levels == alone.levels);
            }
        }
    }
}

TEST(DrawingThreads, WhatAPartOfSharedWorkThrowsReachesTheCallerOnceAllAreOver)
{
    // A row handed over, or an outline of a group of subpaths, that throws on a helper, or on the caller where there
    // is none, which outlines all of them at once; the rasteriser then holds what it held before, and the helpers
    // serve the next drawing.
    const Route bands = routes()[0], groups = routes()[1];
    const SweptRows bandsAlone = sweptAlone(bands);
    for (const int helpers : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        const HelperCount count(helpers);
        const auto throwsHere = [helpers](const SharingWatch &watch, bool isChosen) {
            return helpers > 0 ? watch.isLingering() : isChosen;
        };
        {
            SharingWatch sweeping(helpers);
            Rasteriser rasteriser(QRect(QPoint(), screen), QRectF(QPoint(), screen));
            rasteriser.addPath(strokedCopy(bands.path, 3), QTransform());
            EXPECT_THROW(rasteriser.sweepAcrossThreads([&](int y, std::span<const Rasteriser::Run>) {
                const SharingWatch::Inside inside(sweeping, y / Rasteriser::bandRows);
                if (throwsHere(sweeping, y == 270))
                    throw std::runtime_error("a row");
            }),
                         std::runtime_error);
            EXPECT_EQ(sweeping.inside(), 0) << "swept";
            SweptRows rows;
            rasteriser.sweepAcrossThreads([&](int y, std::span<const Rasteriser::Run> runs) { rows.add(y, runs); });
            EXPECT_TRUE(rows.levels == bandsAlone.levels) << "swept again";
        }
        {
            SharingWatch outlining(helpers);
            Rasteriser rasteriser(QRect(QPoint(), screen), QRectF(QPoint(), screen));
            rasteriser.addPath(strokedCopy(bands.path, 3), QTransform());
            EXPECT_THROW(rasteriser.addPathAcrossThreads(groups.path, QTransform(),
                                                         [&](const QPainterPath &part) {
                                                             const SharingWatch::Inside inside(outlining, 0);
                                                             if (throwsHere(outlining, true))
                                                                 throw std::runtime_error("an outline");
                                                             return strokedCopy(part, 3);
                                                         }),
                         std::runtime_error);
            EXPECT_EQ(outlining.inside(), 0) << "outlined";
            SweptRows rows;
            rasteriser.sweepAcrossThreads([&](int y, std::span<const Rasteriser::Run> runs) { rows.add(y, runs); });
            EXPECT_TRUE(rows.levels == bandsAlone.levels) << "what was added before";
        }
    }
}

TEST(DrawingThreads, TheEnvironmentSetsTheDefaultAndTheSettingOverridesIt)
{
    bool isNumber = false;
    const int asked = qEnvironmentVariableIntValue("QZ_DRAWING_THREADS", &isNumber);
    const int fallback = std::clamp(QThread::idealThreadCount() - 1, 0, 7);
    const int expected = isNumber && asked >= 0 ? std::min(asked, 7) : fallback;
    EXPECT_EQ(drawingThreads(), expected);
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {7, 7}, {100, 7}, {-1, expected}, {-20, expected}};
    for (const auto &[set, got] : cases) {
        setDrawingThreads(set);
        EXPECT_EQ(drawingThreads(), got) << set;
    }
}

TEST(DrawingThreads, ADrawingLooksTheSameWithAnyNumberOfHelpers)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(80);
    QPainterPath letters;
    letters.addText(20, 200, font, "Outlined letters,");
    const auto drawn = [&](int helpers) {
        const HelperCount count(helpers);
        QImage image(screen, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawingContext context(painter);
        context.fillPath(scatteredStars(), QColor(30, 200, 90, 100));
        context.strokePath(star(QPointF(480, 270), 260, 60, 40), QColor(20, 60, 200), 1.3);
        context.strokePath(longZigzag(), QColor(200, 120, 20, 150), 0.7);
        context.strokePath(letters, QColor(200, 40, 90, 140), 2.5);
        return image;
    };
    const QImage alone = drawn(0);
    for (const int helpers : {1, 3, 7})
        EXPECT_EQ(drawn(helpers), alone) << helpers << " helpers";
}

TEST(DrawingThreads, TwoThreadsOfTheApplicationDrawTheirOwnImagesAsOneDoes)
{
    // Each paints its own image, as Qt allows, through layers with shadows and strokes that share their work out to
    // the same helpers; each counts the pixels of the images made for its own layers alone.
    const auto drawn = [](int seed, quint64 &layerPixels) {
        QImage image(screen, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        RenderedPixelCounter counter;
        QPainter painter(&image);
        DrawingContext context(painter);
        DrawingInternals::setRenderedPixelCounter(context, &counter);
        for (int i = 0; i < 20; ++i) {
            painter.setOpacity(i % 3 ? 1 : 0.6);
            context.setShadow({QPointF(4, 6), 5.0 + seed, QColor(0, 0, 0, 120)});
            const QPainterPath path = star(QPointF(120 + 37 * i, 100 + 17 * (i + seed)), 90 + seed, 30, 16);
            context.drawLayer({path.controlPointRect().adjusted(-3, -3, 3, 3)}, [&](DrawingContext &layer) {
                layer.fillPath(path, QColor(30 * seed, 200, 90, 160));
                layer.strokePath(path, QColor(200, 40, 90), 2.5);
            });
            context.strokePath(star(QPointF(480, 270), 260 - 5 * i, 60, 40), QColor(20, 60, 200, 100), 1 + seed);
        }
        painter.end();
        layerPixels = counter.pixels();
        return image;
    };
    quint64 firstAlone = 0, secondAlone = 0, first = 0, second = 0;
    const QImage expectedFirst = drawn(1, firstAlone), expectedSecond = drawn(2, secondAlone);
    QImage firstImage, secondImage;
    std::thread other([&] { secondImage = drawn(2, second); });
    firstImage = drawn(1, first);
    other.join();
    EXPECT_EQ(firstImage, expectedFirst);
    EXPECT_EQ(secondImage, expectedSecond);
    EXPECT_EQ(first, firstAlone);
    EXPECT_EQ(second, secondAlone);
}

} // namespace
} // namespace qz
