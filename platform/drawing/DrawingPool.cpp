#include <platform/drawing/DrawingPool.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/drawing/Rasteriser.h>

#include <QGlobalStatic>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace qz {
namespace {

/// A drawing may share out one job after another, microseconds apart, where waking a thread that sleeps takes about
/// as long as a small job. So a helper that has done its part looks out for the next job a while before it sleeps:
/// about twice as long as jobs have lately come apart, from `leastWatch` up to `helperWatch`, and not at all where
/// they have come further apart than that, as when a drag draws a stroke every few milliseconds. While a thread draws
/// a run of fills and strokes, as through one `DrawingContext`, the most is `runWatch`: a repaint's strokes may come a
/// few tenths of a millisecond apart, with other drawing between them. The thread that shares a job out looks out for
/// its helpers' last parts to be done up to `finishWatch`, about as long as a few parts take: a helper that holds one
/// for longer has mostly lost its processor to another thread.
constexpr std::chrono::steady_clock::duration leastWatch = std::chrono::microseconds(10);
constexpr std::chrono::steady_clock::duration helperWatch = std::chrono::microseconds(100);
constexpr std::chrono::steady_clock::duration runWatch = std::chrono::milliseconds(1);
constexpr std::chrono::microseconds finishWatch(50);
/// Jobs that come at most this far apart come one right after another, and those further apart seldom.
constexpr std::chrono::milliseconds frequentJobs(1);
/// How far apart jobs that come seldom count as having come.
constexpr std::chrono::steady_clock::duration longestApart = 4 * frequentJobs;
/// How many runs of fills and strokes are being drawn now, on any thread.
std::atomic<int> drawingRuns{0};
/// A helper that has had no work for this long gives its buffers back.
constexpr std::chrono::seconds idleHelper(30);

/// Lets the other thread of a core run, a moment at a time, while this one waits.
void spinPause()
{
#if defined(__SSE2__) || defined(_M_X64)
    _mm_pause();
#endif
}

/// Waits while `busy()` holds, for up to `limit`, without giving up the processor; answers whether it still holds.
template<typename Busy>
bool watchWhile(Busy busy, std::chrono::microseconds limit)
{
    if (limit <= std::chrono::microseconds(0))
        return busy();
    const auto end = std::chrono::steady_clock::now() + limit;
    for (int round = 1; busy(); ++round) {
        if (round % 64 == 0 && std::chrono::steady_clock::now() >= end)
            return true;
        spinPause();
    }
    return false;
}

/// Which of the threads that share work this one is: 0 for one that shares work out, from 1 on for the helpers.
thread_local int sharingIndex = 0;
/// How many parts of the job that this thread does now it has taken.
thread_local int partsTaken = 0;

/// Does `first` and the parts that this thread takes after it, and finishes them all once `parts` is over with them,
/// whatever they throw: the thread that shared them out may then return.
void doParts(SharedWork &work, const Parts &parts, int first)
{
    if (first >= work.count())
        return;
    // Work shared out within a part counts its own.
    const int outer = std::exchange(partsTaken, 1);
    try {
        parts(first, work);
    } catch (...) {
        work.fail(std::current_exception());
    }
    work.finish(std::exchange(partsTaken, outer));
}

/// A job offered to the helpers, of whom up to `seats` take part, and up to `wakes` are woken.
struct Offer
{
    Offer(int count, const Sharing &sharing, Parts parts)
        : work(count, sharing.rangeStarts)
        , parts(std::move(parts))
        , join(sharing.join)
        , seats(sharing.helpers)
        , wakes(sharing.helpers)
        , woken(sharing.woken)
    {}

    SharedWork work;
    const Parts parts;
    const Join join;
    std::atomic<int> seats;
    std::atomic<int> wakes; ///< How many more helpers may be woken for it.
    const int woken;
    const std::chrono::steady_clock::time_point offered = std::chrono::steady_clock::now();
};

/// A lock held for a few instructions, which a thread waits for without giving up the processor: helpers that see
/// a job offered all take it at once, and a thread that slept on a contended lock would be woken far too late.
class BriefLock
{
public:
    void lock()
    {
        while (m_held.exchange(true, std::memory_order_acquire)) {
            while (m_held.load(std::memory_order_relaxed))
                spinPause();
        }
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

/// Threads that help with what the thread that draws shares out. Each takes part in the job offered last, and
/// looks out for the next one for a while before it sleeps.
class Helpers
{
public:
    Helpers() = default;
    ~Helpers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        const std::lock_guard lock(m_startMutex);
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Q_DISABLE_COPY_MOVE(Helpers)

    void offer(std::shared_ptr<Offer> offer)
    {
        const int seats = offer->seats.load(std::memory_order_relaxed);
        // Alive until the job is over, as the thread that offers it holds it too.
        Offer &offered = *offer;
        const auto sinceLast = offered.offered - m_lastOffer.exchange(offered.offered);
        // A quarter of the way towards a longer time apart, so that one job that comes late, as when this thread lost
        // its processor for a while, changes little, and half of the way towards a shorter one. Threads that offer
        // jobs at once may each leave theirs.
        const auto apart = m_apart.load(std::memory_order_relaxed);
        const auto since = std::min<std::chrono::steady_clock::duration>(sinceLast, longestApart);
        m_apart.store(since > apart ? apart + (since - apart) / 4 : apart - (apart - since) / 2,
                      std::memory_order_relaxed);
        if (offered.woken >= 0 && sinceLast > frequentJobs)
            offered.wakes.store(std::min(offered.woken, seats), std::memory_order_relaxed);
        // Started as they are first wanted.
        if (m_startedCount.load(std::memory_order_acquire) < seats)
            start(seats);
        {
            // Together, so that a helper that takes this job counts it as seen.
            const std::lock_guard lock(m_offerLock);
            m_offer = std::move(offer);
            m_offers.fetch_add(1);
        }
        // One helper is woken, which wakes the next as it joins while seats and parts are left, so that no more
        // are woken than the job keeps busy. A helper that is about to sleep counts itself asleep before its last
        // look for a new job, so one that has not seen this one is counted.
        wakeFor(offered);
    }

private:
    /// Starts helpers until there are `count` of them.
    void start(int count)
    {
        const std::lock_guard lock(m_startMutex);
        for (int helper = int(m_threads.size()) + 1; helper <= count; ++helper) {
            // Where the system starts no more threads, fewer help.
            try {
                m_threads.emplace_back([this, helper] {
                    sharingIndex = helper;
                    help();
                });
            } catch (const std::system_error &) {
                break;
            }
        }
        m_startedCount.store(int(m_threads.size()), std::memory_order_release);
    }

    void help()
    {
        quint64 seen = 0;
        for (;;) {
            if (lookOutFor(seen)) {
                std::unique_lock lock(m_mutex);
                ++m_sleeping;
                const auto woken = [&] { return m_stopping || m_offers.load() != seen; };
                if (!m_wake.wait_for(lock, idleHelper, woken)) {
                    Rasteriser::releaseThreadScratch();
                    m_wake.wait(lock, woken);
                }
                --m_sleeping;
                if (m_stopping)
                    return;
            }
            std::shared_ptr<Offer> offer;
            {
                const std::lock_guard lock(m_offerLock);
                seen = m_offers.load(std::memory_order_acquire);
                offer = m_offer;
            }
            if (!offer || offer->seats.fetch_sub(1, std::memory_order_relaxed) <= 0 || !isReady(*offer))
                continue;
            if (offer->seats.load(std::memory_order_relaxed) > 0 && offer->work.isPartLeft())
                wakeFor(*offer);
            doParts(offer->work, offer->parts, offer->work.first());
        }
    }

    /// Looks out for a job after the one that this helper saw last, as long as jobs are likely to come soon; answers
    /// whether none has come.
    bool lookOutFor(quint64 seen) const
    {
        const auto start = std::chrono::steady_clock::now();
        const auto apart = m_apart.load(std::memory_order_relaxed);
        for (int round = 1; m_offers.load(std::memory_order_acquire) == seen; ++round) {
            if (round % 64 == 1) {
                // Checked again as the watch goes on, so that a helper that watches for a run sleeps once it ends.
                const std::chrono::steady_clock::duration longest =
                    drawingRuns.load(std::memory_order_relaxed) > 0 ? runWatch : helperWatch;
                const auto watched = std::chrono::steady_clock::now() - start;
                if (apart > longest || watched >= std::clamp(2 * apart, leastWatch, longest))
                    return true;
                // Looking out for a run beyond what a helper otherwise would, a thread that waits to run on this
                // processor goes first: where there is none, as mostly, this goes on at once.
                if (watched >= helperWatch)
                    std::this_thread::yield();
            }
            spinPause();
        }
        return false;
    }

    /// Wakes a helper that sleeps, if one does and `offer` may wake one more.
    void wakeFor(Offer &offer)
    {
        if (m_sleeping.load() == 0 || offer.wakes.fetch_sub(1, std::memory_order_relaxed) <= 0)
            return;
        // Once a helper that counts itself asleep has let the lock go, it waits; woken after that, it does not first
        // wait for the lock as well.
        {
            const std::lock_guard lock(m_mutex);
        }
        m_wake.notify_one();
    }

    static bool isReady(const Offer &offer)
    {
        try {
            if (offer.join)
                offer.join();
            return true;
        } catch (const std::bad_alloc &) {
            return false;
        }
    }

    std::mutex m_startMutex;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_startedCount{0};
    BriefLock m_offerLock;
    std::shared_ptr<Offer> m_offer;   ///< The last job offered.
    std::atomic<quint64> m_offers{0}; ///< How many jobs have been offered, counted once each is in `m_offer`.
    std::mutex m_mutex;               ///< For sleeping and waking.
    std::condition_variable m_wake;
    std::atomic<int> m_sleeping{0};
    std::atomic<std::chrono::steady_clock::time_point> m_lastOffer{};
    /// About how far apart jobs have lately come.
    std::atomic<std::chrono::steady_clock::duration> m_apart{longestApart};
    bool m_stopping = false;
};

Q_GLOBAL_STATIC(Helpers, drawingThreadPool)

/// The helpers that `setDrawingThreads` asked for, or -1 for the default.
std::atomic<int> chosenHelpers{-1};

int defaultHelpers()
{
    static const int helpers = [] {
        bool isNumber = false;
        const int asked = qEnvironmentVariableIntValue("QZ_DRAWING_THREADS", &isNumber);
        if (isNumber && asked >= 0)
            return std::min(asked, mostDrawingThreads - 1);
        return std::clamp(QThread::idealThreadCount() - 1, 0, mostDrawingThreads - 1);
    }();
    return helpers;
}

} // namespace

void setDrawingThreads(int helpers)
{
    chosenHelpers.store(helpers < 0 ? -1 : std::min(helpers, mostDrawingThreads - 1), std::memory_order_relaxed);
}

int drawingThreads()
{
    return drawingHelpers();
}

int drawingHelpers()
{
    const int chosen = chosenHelpers.load(std::memory_order_relaxed);
    return chosen >= 0 ? chosen : defaultHelpers();
}

SharedWork::SharedWork(int count, std::span<const int> rangeStarts)
    : m_count(count)
    , m_rangeCount(std::max(drawingHelpers() + 1, 1))
{
    int start = 0;
    for (int range = 0; range < m_rangeCount; ++range) {
        int end = count;
        if (range + 1 < m_rangeCount) {
            end = rangeStarts.empty()
                      ? int(qint64(count) * (range + 1) / m_rangeCount)
                      : (size_t(range) + 1 < rangeStarts.size() ? rangeStarts[size_t(range) + 1] : count);
            end = std::clamp(end, start, count);
        }
        m_ranges[size_t(range)].end = end;
        m_ranges[size_t(range)].next.store(start, std::memory_order_release);
        start = end;
    }
}

int SharedWork::first()
{
    return next();
}

int SharedWork::take()
{
    const int part = next();
    if (part < m_count)
        ++partsTaken;
    return part;
}

void SharedWork::finish(int parts)
{
    if (m_done.fetch_add(parts, std::memory_order_acq_rel) + parts < m_count)
        return;
    // Under the lock, so that a thread that has just found the work unfinished is waiting by now.
    const std::lock_guard lock(m_mutex);
    m_finished.notify_all();
}

void SharedWork::fail(std::exception_ptr exception)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_exception)
            m_exception = std::move(exception);
    }
    int abandoned = 0;
    for (Range &range : m_ranges)
        abandoned += std::max(range.end - range.next.exchange(range.end, std::memory_order_acq_rel), 0);
    finish(abandoned);
}

void SharedWork::waitForAll()
{
    const auto finished = [this] { return m_done.load(std::memory_order_acquire) == m_count; };
    if (watchWhile([&] { return !finished(); }, finishWatch)) {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, finished);
    }
    const std::lock_guard lock(m_mutex);
    if (m_exception)
        std::rethrow_exception(m_exception);
}

bool SharedWork::isPartLeft() const
{
    return std::ranges::any_of(m_ranges.begin(), m_ranges.begin() + m_rangeCount, [](const Range &range) {
        return range.next.load(std::memory_order_relaxed) < range.end;
    });
}

int SharedWork::next()
{
    const int own = sharingIndex % m_rangeCount;
    for (int range = own, tried = 0; tried < m_rangeCount; ++tried, range = (range + 1) % m_rangeCount) {
        Range &parts = m_ranges[size_t(range)];
        if (parts.next.load(std::memory_order_relaxed) >= parts.end)
            continue;
        if (const int part = parts.next.fetch_add(1, std::memory_order_acq_rel); part < parts.end)
            return part;
    }
    return m_count;
}

void beginDrawingRun()
{
    drawingRuns.fetch_add(1, std::memory_order_relaxed);
}

void endDrawingRun()
{
    drawingRuns.fetch_sub(1, std::memory_order_relaxed);
}

void shareOut(int count, const Sharing &sharing, const Parts &parts)
{
    const auto offer = std::make_shared<Offer>(count, sharing, parts);

    // None once the threads are gone, as the process ends.
    if (Helpers *const threads = drawingThreadPool(); threads && sharing.helpers > 0)
        threads->offer(offer);
    SharedWork &work = offer->work;
    doParts(work, parts, work.first());
    work.waitForAll();
}

} // namespace qz
