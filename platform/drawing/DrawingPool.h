#pragma once

#include <QtGlobal>

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <span>

namespace qz {

/// The threads that drawing shares its work out to, apart from the application's own pool, whose tasks may take
/// long. Beyond a few, the threads mostly wait for memory.
constexpr int mostDrawingThreads = 8;

/// The threads that may help the one that draws, none on a single processor.
int drawingHelpers();

/// Parts of a job that threads take one after another, and how many of them are done. A thread that takes no part
/// touches nothing else, as the job may be over by then.
///
/// Each thread takes the parts of a range of its own first, and then those left in the others: the same thread then
/// mostly works on the same part of the device from one job to the next, whose memory stays in its cache.
class SharedWork
{
public:
    /// Made once what the parts read is ready, which each thread sees from the first part that it takes. The range of
    /// the thread of each index starts at its part of `rangeStarts`, or where the range before it ends if that lies
    /// further on, and the last one ends at `count`; without them, each thread's range is about as long as the others.
    /// The first range starts at the first part, whatever `rangeStarts` says.
    explicit SharedWork(int count, std::span<const int> rangeStarts = {});
    Q_DISABLE_COPY_MOVE(SharedWork)

    int count() const { return m_count; }
    /// The first part that a thread takes, or `count()` where none is left.
    int first();
    /// The next part that a thread that does parts takes, or `count()` where none is left; counted as one that the
    /// thread does, which it finishes once it is over with them.
    int take();
    /// Whether some part is left for a thread to take, which may change as soon as it is answered.
    bool isPartLeft() const;
    /// Finishes `parts` parts.
    void finish(int parts);
    /// Called where a part throws: finishes the parts that no thread has taken yet, and keeps the first exception for
    /// `waitForAll` to throw.
    void fail(std::exception_ptr exception);
    /// Waits until every part is finished, and throws what one of them threw.
    void waitForAll();

private:
    int next();

    /// The parts of a range from `next` up to `end`, each counter in a line of the cache of its own.
    struct alignas(64) Range
    {
        std::atomic<int> next{0};
        int end = 0;
    };

    const int m_count;
    const int m_rangeCount;
    std::array<Range, mostDrawingThreads> m_ranges;
    std::atomic<int> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::exception_ptr m_exception;
};

/// Does the part `first` and each that it takes then, up to the last; where the first is there to do.
using Parts = std::function<void(int first, SharedWork &work)>;

/// Gets a helper ready to take part in a job, as by having the memory that it needs; a helper for which it throws
/// `std::bad_alloc` takes no part.
using Join = std::function<void()>;

/// How a job is shared out.
struct Sharing
{
    /// The most helpers that take part at once.
    int helpers = 0;
    /// The most of them that are woken where they sleep, where jobs come seldom, as when a drag draws a stroke every
    /// few milliseconds: waking one costs more processor time than a small share of work saves. As many as `helpers`
    /// where negative, or where jobs come one right after another, when the helpers mostly look out for them anyway.
    int woken = -1;
    /// Where the range of parts that each thread takes first starts, as `SharedWork` takes them.
    std::span<const int> rangeStarts = {};
    /// Run by a helper before it takes a part, which may be after the job is over: it must not refer to what lies on
    /// the stack of the thread that shares the job out.
    Join join = {};
};

/// Begin and end a run of fills and strokes drawn on one thread, which may share out one job after another with other
/// drawing between them, as a paint does; runs may overlap, on any threads. While any lasts, a helper that has done
/// its part looks out for the next job for up to a millisecond, rather than up to a tenth of one.
void beginDrawingRun();
void endDrawingRun();

/// Does `count` parts of a job on this thread and on helpers at the same time, as `sharing` says, and returns when all
/// are done, or throws what one of them threw once all are over. `parts` does the part that it is given and then each
/// that it takes, up to the last; it runs only with a part to do, so it may refer to what lies on this thread's stack.
void shareOut(int count, const Sharing &sharing, const Parts &parts);

} // namespace qz
