#include <platform/Rect.h>
#include <platform/drawing/Rasteriser.h>
#include <platform/drawing/Shading.h>

#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// A lambda that the loops over cells call in several places, and that costs more as a call than it does.
#if defined(__GNUC__) || defined(__clang__)
#define QZ_INLINE_LAMBDA __attribute__((always_inline))
#else
#define QZ_INLINE_LAMBDA
#endif

namespace qz {
namespace {

/// Rows worked out together, whose cells stay in the processor's cache.
constexpr int bandRows = 16;
/// Cells are looked at in blocks of this many, and blocks that no edge touches are passed over whole.
constexpr int blockShift = 1;
constexpr int blockCells = 1 << blockShift;

/// Qt's fill flattens a curve until its control points lie this close to its chord, in device pixels, and splits it
/// at most this often.
constexpr double qtFlatness = 0.25;
constexpr int qtDeepestSplit = 9;
constexpr double edgeSteps = 64;

/// Curves that reach further than this beyond the device are split near it, where a curve of such a size flattened
/// in a bounded number of lines would stray visibly.
constexpr double nearMarginInPixels = 2048;
constexpr double largestNearCurve = 64;
constexpr int deepestNearSplit = 48;

/// Coverage is summed in whole numbers, of which a pixel holds this many, so that sums come out the same in any order.
constexpr double unitsPerPixel = 4294967296.0;
constexpr int unitShift = 32;
/// A little over nothing, in 1/256 of a unit, so that coverage exactly on a level keeps it, whatever the rounding of
/// the parts that it is summed from.
constexpr quint64 levelTolerance = 1 << 12;
/// An edge's share of each pixel that it crosses whole in a row is worked out once for the edge where it crosses a
/// pixel's width in at most 256 rows, and its ends lie within `farthestSpreadEnd` pixels of the device's corner.
constexpr double leastSpreadSlope = 1.0 / 256;
constexpr double farthestSpreadEnd = 1 << 24;
/// Bits of fraction of a unit that an edge's share of the pixels along a row is stepped in.
constexpr int shareShift = 20;
constexpr double shareScale = 1 << shareShift;

/// How much `toDevice` enlarges, at most: Qt flattens curves finer by that much.
double largestScale(const QTransform &toDevice)
{
    const double columns = std::max(toDevice.m11() * toDevice.m11() + toDevice.m21() * toDevice.m21(),
                                    toDevice.m12() * toDevice.m12() + toDevice.m22() * toDevice.m22());
    const double rows = std::max(toDevice.m11() * toDevice.m11() + toDevice.m12() * toDevice.m12(),
                                 toDevice.m21() * toDevice.m21() + toDevice.m22() * toDevice.m22());
    const double scale = std::sqrt(std::max(columns, rows));
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

QRectF hullOf(const QPointF (&points)[4])
{
    const auto [left, right] = std::minmax({points[0].x(), points[1].x(), points[2].x(), points[3].x()});
    const auto [top, bottom] = std::minmax({points[0].y(), points[1].y(), points[2].y(), points[3].y()});
    return {QPointF(left, top), QPointF(right, bottom)};
}

/// The halves of a cubic, split as Qt splits it.
void split(const QPointF (&curve)[4], QPointF (&first)[4], QPointF (&second)[4])
{
    const QPointF c = (curve[1] + curve[2]) * 0.5;
    first[0] = curve[0];
    first[1] = (curve[0] + curve[1]) * 0.5;
    second[2] = (curve[2] + curve[3]) * 0.5;
    second[3] = curve[3];
    first[2] = (first[1] + c) * 0.5;
    second[1] = (second[2] + c) * 0.5;
    first[3] = second[0] = (first[2] + second[1]) * 0.5;
}

uchar levelOf(qint64 coverage)
{
    // Without a branch, which the loops over cells would mispredict: a whole pixel or more comes out at 256, cut to
    // 255. Worked out in units, where the tolerance is 16.
    constexpr int levelShift = unitShift - 8;
    const quint64 magnitude = coverage < 0 ? 0 - quint64(coverage) : quint64(coverage);
    return uchar(std::min<quint64>((magnitude + (levelTolerance >> 8)) >> levelShift, 255));
}

/// Sums the changes of coverage in `count` cells onto `coverage`, leaving the cells zero, and hands the levels of
/// each four pixels from the first to `four`, the first in the lowest byte, and then the level of each pixel left to
/// `one`; answers the coverage after them.
template<typename Four, typename One>
Q_ALWAYS_INLINE qint64 sumLevels(qint64 *__restrict cells, int count, qint64 coverage, Four four, One one)
{
    int cell = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Four cells at a time, each sum in 64 bits, with the level worked out as `levelOf` works it out.
    if (count >= 4) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i tolerance = _mm_set1_epi64x(qint64(levelTolerance >> 8));
        const __m128i lowByte = _mm_set1_epi32(255);
        __m128i carried = _mm_set1_epi64x(coverage);
        // The magnitude of each sum with the tolerance added; a whole pixel or more leaves its upper half above zero.
        const auto magnitudes = [&](__m128i sums) {
            const __m128i sign = _mm_srai_epi32(_mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 3, 1, 1)), 31);
            return _mm_castsi128_ps(_mm_add_epi64(_mm_sub_epi64(_mm_xor_si128(sums, sign), sign), tolerance));
        };
        for (; cell + 4 <= count; cell += 4) {
            __m128i *const cellsOfFour = reinterpret_cast<__m128i *>(cells + cell);
            __m128i first = _mm_loadu_si128(cellsOfFour);
            __m128i second = _mm_loadu_si128(cellsOfFour + 1);
            _mm_storeu_si128(cellsOfFour, zero);
            _mm_storeu_si128(cellsOfFour + 1, zero);
            // The sums within the four first, so that only one addition carries from one four to the next.
            first = _mm_add_epi64(first, _mm_slli_si128(first, 8));
            second = _mm_add_epi64(second, _mm_slli_si128(second, 8));
            second = _mm_add_epi64(second, _mm_shuffle_epi32(first, _MM_SHUFFLE(3, 2, 3, 2)));
            first = _mm_add_epi64(first, carried);
            const __m128i sum = _mm_shuffle_epi32(second, _MM_SHUFFLE(3, 2, 3, 2));
            second = _mm_add_epi64(second, carried);
            carried = _mm_add_epi64(carried, sum);
            const __m128 low = magnitudes(first), high = magnitudes(second);
            const __m128i wholes = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
            const __m128i parts = _mm_castps_si128(_mm_shuffle_ps(
                _mm_castsi128_ps(_mm_srli_epi64(_mm_castps_si128(low), unitShift - 8)),
                _mm_castsi128_ps(_mm_srli_epi64(_mm_castps_si128(high), unitShift - 8)), _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i whole = _mm_andnot_si128(_mm_cmpeq_epi32(wholes, zero), lowByte);
            const __m128i fourLevels = _mm_and_si128(_mm_or_si128(parts, whole), lowByte);
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(fourLevels, zero), zero);
            four(cell, quint32(_mm_cvtsi128_si32(packed)));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i *>(&coverage), carried);
    }
#endif
    for (; cell < count; ++cell) {
        coverage += cells[cell];
        cells[cell] = 0;
        one(cell, levelOf(coverage));
    }
    return coverage;
}

/// Sums the changes of coverage in `count` cells onto `coverage`, leaving the cells zero, and puts each pixel's level
/// in `levels`; answers the coverage after them, and sets `any` to whether some level is above zero.
qint64 levelsOf(qint64 *__restrict cells, uchar *__restrict levels, int count, qint64 coverage, bool &any)
{
    quint32 seen = 0;
    coverage = sumLevels(
        cells, count, coverage,
        [&](int cell, quint32 four) QZ_INLINE_LAMBDA {
            std::memcpy(levels + cell, &four, sizeof four);
            seen |= four;
        },
        [&](int cell, uchar level) QZ_INLINE_LAMBDA {
            levels[cell] = level;
            seen |= level;
        });
    any = seen != 0;
    return coverage;
}

/// Mostly the inside of a thin stroke, too short to be worth a call.
void fillLevels(uchar *levels, int count, uchar level)
{
    if (count > 16) {
        std::memset(levels, level, size_t(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        levels[i] = level;
}

/// Hands each run of blocks that a row's words of marks from `firstWord` to `lastWord` mark over to `use(start, end)`,
/// in cells from left to right, the last cut at `cellCount`, and clears the marks. Blocks next to each other come at
/// once: adding the lowest mark carries through the blocks marked after it, which clears them.
template<typename Use>
Q_ALWAYS_INLINE void forEachMarkedRun(quint64 *rowBlocks, int firstWord, int lastWord, int cellCount, const Use &use)
{
    for (int word = firstWord; word <= lastWord; ++word) {
        quint64 bits = rowBlocks[word];
        if (!bits)
            continue;
        rowBlocks[word] = 0;
        while (bits) {
            const int firstBit = std::countr_zero(bits);
            const quint64 carriedPast = bits + (bits & (0 - bits));
            const int count = std::countr_zero(carriedPast) - firstBit;
            bits &= carriedPast;
            const int start = (word * 64 + firstBit) * blockCells;
            use(start, std::min(start + count * blockCells, cellCount));
        }
    }
}

/// Blends four pixels with the shades of their levels, the first in the lowest byte of `levels`.
Q_ALWAYS_INLINE void blendFour(QRgb *pixels, quint32 levels, const QRgb *shades, bool isOpaque)
{
#if defined(__SSE2__) || defined(_M_X64)
    __m128i *const four = reinterpret_cast<__m128i *>(pixels);
    // Inside a run, four pixels wholly covered by an opaque shade take it as it is.
    if (levels == 0xffffffff && isOpaque) {
        _mm_storeu_si128(four, _mm_set1_epi32(int(shades[255])));
        return;
    }
    const __m128i shade = _mm_set_epi32(int(shades[levels >> 24]), int(shades[(levels >> 16) & 255]),
                                        int(shades[(levels >> 8) & 255]), int(shades[levels & 255]));
    _mm_storeu_si128(four, blendedShades(shade, _mm_loadu_si128(four)));
#else
    Q_UNUSED(isOpaque);
    for (int i = 0; i < 4; ++i, levels >>= 8)
        pixels[i] = blendedShade(pixels[i], shades[levels & 255]);
#endif
}

/// Blends `count` pixels with one shade, which is what lies between the edges of an outline mostly takes: a few pixels
/// across a thin stroke, or many inside a large shape.
Q_ALWAYS_INLINE void blendSpan(QRgb *pixels, int count, QRgb shade)
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i shadeOfFour = _mm_set1_epi32(int(shade));
    if (qAlpha(shade) == 255) {
        // The last four may overlap those before them, which take the same shade.
        if (count >= 4) {
            for (; i + 4 < count; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i), shadeOfFour);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + count - 4), shadeOfFour);
            return;
        }
        for (; i < count; ++i)
            pixels[i] = shade;
        return;
    }
    for (; i + 4 <= count; i += 4) {
        __m128i *const four = reinterpret_cast<__m128i *>(pixels + i);
        _mm_storeu_si128(four, blendedShades(shadeOfFour, _mm_loadu_si128(four)));
    }
#else
    if (qAlpha(shade) == 255) {
        std::fill_n(pixels, count, shade);
        return;
    }
#endif
    for (; i < count; ++i)
        pixels[i] = blendedShade(pixels[i], shade);
}

/// Marks the blocks of the cells from `from` to `to`, both included, a word at a time.
void markBlocks(quint64 *blocks, int from, int to)
{
    const int first = from >> blockShift, last = to >> blockShift;
    const int firstWord = first >> 6, lastWord = last >> 6;
    const quint64 head = ~quint64(0) << (first & 63);
    const quint64 tail = ~quint64(0) >> (63 - (last & 63));
    if (firstWord == lastWord) {
        blocks[firstWord] |= head & tail;
        return;
    }
    blocks[firstWord] |= head;
    for (int word = firstWord + 1; word < lastWord; ++word)
        blocks[word] = ~quint64(0);
    blocks[lastWord] |= tail;
}

/// As `markBlocks`, and without a branch where the blocks lie near each other. The marks of a row may then be reached
/// a word past their last, which must be there.
Q_ALWAYS_INLINE void markCells(quint64 *blocks, int from, int to)
{
    const int first = from >> blockShift, last = to >> blockShift;
    if constexpr (std::endian::native == std::endian::little) {
        // The word of marks that starts at the byte of the first, which holds the last too.
        if (last - first <= 56) {
            uchar *const bytes = reinterpret_cast<uchar *>(blocks) + (first >> 3);
            quint64 marks;
            std::memcpy(&marks, bytes, sizeof marks);
            marks |= (~quint64(0) >> (63 - (last - first))) << (first & 7);
            std::memcpy(bytes, &marks, sizeof marks);
            return;
        }
    }
    if (last - first >= 64)
        return markBlocks(blocks, from, to);
    // The marks that spill past the first word go to the last, and none to the first again where the last is the
    // first.
    const int firstWord = first >> 6, lastWord = last >> 6;
    const quint64 marks = ~quint64(0) >> (63 - (last - first));
    const int shift = first & 63;
    blocks[firstWord] |= marks << shift;
    blocks[lastWord] |= (marks >> 1) >> (63 - shift);
}

/// Rounded to the nearest unit, halves to even, in one instruction where there is one, where the library's rounding is
/// a call.
qint64 nearestUnits(double coverage)
{
#if defined(__x86_64__) || defined(_M_X64)
    return _mm_cvtsd_si64(_mm_set_sd(coverage));
#else
    return std::llrint(coverage);
#endif
}

/// Adds to a row's cells what an edge sweeps through the pixel `first` alone, from `low` to `high`, over `units` of the
/// row's height.
Q_ALWAYS_INLINE void addWithin(qint64 *cells, quint64 *blocks, int first, double low, double high, qint64 units)
{
    const qint64 right = nearestUnits(double(units) * (0.5 * (low + high) - first));
    cells[first] += units - right;
    cells[first + 1] += right;
    // The two blocks of the two cells, marked in place, where a call costs more than the marks.
    const int firstBlock = first >> blockShift, lastBlock = (first + 1) >> blockShift;
    blocks[firstBlock >> 6] |= quint64(1) << (firstBlock & 63);
    blocks[lastBlock >> 6] |= quint64(1) << (lastBlock & 63);
}

/// Adds to a row's cells what an edge sweeps through them from `low` to `high`, which lie more than a pixel apart, over
/// `units` of the row's height: `cellUnits` to each pixel that it crosses whole, the edge's own where `isSpread`.
/// Either end may lie beyond the window.
///
/// Each pixel's coverage by the edge is worked out and rounded on its own, and the cells take the steps from one pixel
/// to the next, so that what they add up to at a pixel, from wherever the window starts, is that pixel's coverage:
/// rounding does not build up along the row, and a window that cuts the edge shows what a wider one shows.
Q_ALWAYS_INLINE void addAcross(qint64 *cells, quint64 *blocks, int width, double low, double high, qint64 units,
                               double cellUnits, bool isSpread)
{
    // Coverage rises as a square over the edge's first pixel, by `cellUnits` a pixel over those that it crosses whole,
    // and reaches the whole height as a square over its last pixel.
    const double lowFloor = std::floor(low);
    const double lowFraction = low - lowFloor;
    const double lastPixel = std::ceil(high) - 1;
    const double highFraction = high - lastPixel;
    const int from = int(std::max(lowFloor, 0.0));
    int cell = from;
    qint64 before = 0;
    if (double(cell) == lowFloor) {
        before = nearestUnits(0.5 * cellUnits * (1 - lowFraction) * (1 - lowFraction));
        cells[cell++] += before;
    }
    const int middleEnd = int(std::min(lastPixel, double(width)));
    if (isSpread) {
        // In whole numbers with bits of fraction, stepped from pixel to pixel: exact, and so alike from wherever the
        // window starts. The edge's share per pixel is at most a pixel's units here, so nothing overflows.
        const qint64 step = nearestUnits(cellUnits * shareScale);
        qint64 share = nearestUnits(cellUnits * (0.5 - lowFraction) * shareScale) + step * qint64(cell - lowFloor)
                       + (qint64(1) << (shareShift - 1));
        for (; cell < middleEnd; ++cell, share += step) {
            const qint64 coverage = share >> shareShift;
            cells[cell] += coverage - before;
            before = coverage;
        }
    } else {
        for (double steps = cell - lowFloor; cell < middleEnd; ++cell, steps += 1) {
            const qint64 coverage = nearestUnits(cellUnits * (steps - lowFraction + 0.5));
            cells[cell] += coverage - before;
            before = coverage;
        }
    }
    if (lastPixel >= width) {
        // Pixels past the window are not shown, so nothing needs to add up there.
        markCells(blocks, from, width - 1);
        return;
    }
    const qint64 last = units - nearestUnits(0.5 * cellUnits * highFraction * highFraction);
    cells[cell] += last - before;
    cells[cell + 1] += units - last;
    markCells(blocks, from, cell + 1);
}

/// As `addAcross` for an edge whose share is its own, where the row's part of it lies within the window and crosses
/// more than the pixel `first`, in which `low` lies: the same sums, with less to decide.
Q_ALWAYS_INLINE void addAcrossWithin(qint64 *cells, quint64 *blocks, int first, double low, double high, qint64 units,
                                     double cellUnits, qint64 step)
{
    const double lowFraction = low - double(first);
    // The pixel of `high`, which lies past `first`.
    const int highWhole = int(high);
    const int lastPixel = highWhole - int(double(highWhole) == high);
    const double highFraction = high - double(lastPixel);
    qint64 before = nearestUnits(0.5 * cellUnits * (1 - lowFraction) * (1 - lowFraction));
    cells[first] += before;
    qint64 share = nearestUnits(cellUnits * (0.5 - lowFraction) * shareScale) + step + (qint64(1) << (shareShift - 1));
    int cell = first + 1;
    for (; cell < lastPixel; ++cell, share += step) {
        const qint64 coverage = share >> shareShift;
        cells[cell] += coverage - before;
        before = coverage;
    }
    const qint64 last = units - nearestUnits(0.5 * cellUnits * highFraction * highFraction);
    cells[cell] += last - before;
    cells[cell + 1] += units - last;
    markCells(blocks, first, cell + 1);
}

/// Buffers that one sweep after another on a thread reuses, which each leaves as it found them: its cells all zero.
struct Scratch
{
    std::vector<qint64> cells;
    std::vector<quint64> blocks;
    std::vector<uchar> levels;
    std::vector<Rasteriser::Run> runs;
};
thread_local Scratch reused;

/// A sweep is shared out among as many threads as its outline has this many rows of edges and pixels along them,
/// up to what there are: fewer would cost more to start than they save.
constexpr qint64 costPerThread = 1024;
/// A path is outlined or added on as many threads as it has this many elements, up to what there are.
constexpr int outlinedElementsPerThread = 96;
constexpr int addedElementsPerThread = 512;
constexpr int groupsPerThread = 3;

/// The threads that sweeps share out their bands to, apart from the application's own pool, whose tasks may take
/// long. Beyond a few, the threads mostly wait for memory.
constexpr int mostSweepThreads = 8;
/// The threads that may help the one that sweeps, none on a single processor.
int sweepHelpers()
{
    static const int helpers = std::clamp(QThread::idealThreadCount() - 1, 0, mostSweepThreads - 1);
    return helpers;
}

/// A drawing shares out one piece of work after another, microseconds apart, where waking a thread that sleeps takes
/// about as long as a small piece: a helper that has done its part looks out for the next piece this long before it
/// sleeps, and the thread that shares a piece out looks out for its helpers' parts to be done this long.
constexpr std::chrono::microseconds helperWatch(100);
constexpr std::chrono::microseconds finishWatch(500);
/// A helper that has had no work for this long gives its buffers back.
constexpr std::chrono::seconds idleHelper(30);

/// Lets the other thread of a core run, a moment at a time, while this one waits.
void pause()
{
#if defined(__SSE2__) || defined(_M_X64)
    _mm_pause();
#endif
}

/// Waits while `busy()` holds, for up to `limit`, without giving up the processor; answers whether it still holds.
template<typename Busy>
bool watchWhile(Busy busy, std::chrono::microseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (int round = 1; busy(); ++round) {
        if (round % 64 == 0 && std::chrono::steady_clock::now() >= end)
            return true;
        pause();
    }
    return false;
}

/// Which of the threads that share work this one is: 0 for one that shares work out, from 1 on for the helpers.
thread_local int sharingIndex = 0;
/// How many parts of the work that this thread does now it has taken.
thread_local int partsTaken = 0;

/// Parts of a piece of work that threads take one after another, and how many of them are done. A thread that takes
/// no part touches nothing else, as the work may be over by then.
///
/// Each thread takes the parts of a range of its own first, and then those left in the others: the same thread then
/// mostly works on the same part of the device from one piece of work to the next, whose memory stays in its cache.
class SharedWork
{
public:
    /// Made once what the parts read is ready, which each thread sees from the first part that it takes. The range of
    /// the thread of each index starts at its part of `rangeStarts`, or where the range before it ends if that lies
    /// further on, and the last one ends at `count`; without them, each thread's range is about as long as the others.
    /// The first range starts at the first part, whatever `rangeStarts` says.
    explicit SharedWork(int count, std::span<const int> rangeStarts = {})
        : m_count(count)
        , m_rangeCount(std::max(sweepHelpers() + 1, 1))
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

    int count() const { return m_count; }
    /// The first part that a thread takes, or `count()` where none is left.
    int first() { return next(); }
    /// The next part that a thread that does parts takes, or `count()` where none is left; counted as one that the
    /// thread does, which `doParts` finishes.
    int take()
    {
        const int part = next();
        if (part < m_count)
            ++partsTaken;
        return part;
    }
    /// Finishes `parts` parts.
    void finish(int parts)
    {
        if (m_done.fetch_add(parts, std::memory_order_acq_rel) + parts < m_count)
            return;
        // Under the lock, so that a thread that has just found the work unfinished is waiting by now.
        const std::lock_guard lock(m_mutex);
        m_finished.notify_all();
    }
    /// Called where a part throws: finishes the parts that no thread has taken yet, and keeps the first exception for
    /// `waitForAll` to throw.
    void fail(std::exception_ptr exception)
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
    /// Waits until every part is finished, and throws what one of them threw.
    void waitForAll()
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

private:
    int next()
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

    /// The parts of a range from `next` up to `end`, each counter in a line of the cache of its own.
    struct alignas(64) Range
    {
        std::atomic<int> next{0};
        int end = 0;
    };

    const int m_count;
    const int m_rangeCount;
    std::array<Range, mostSweepThreads> m_ranges;
    std::atomic<int> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::exception_ptr m_exception;
};

/// Does the part `first` and each that it takes then, up to the last; where the first is there to do.
using Parts = std::function<void(int first, SharedWork &work)>;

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

/// A piece of work offered to the helpers, of whom up to `seats` take part.
struct Offer
{
    Offer(int count, std::span<const int> rangeStarts, Parts parts, int seats)
        : work(count, rangeStarts)
        , parts(std::move(parts))
        , seats(seats)
    {}

    SharedWork work;
    const Parts parts;
    std::atomic<int> seats;
};

/// A lock held for a few instructions, which a thread waits for without giving up the processor: helpers that see
/// a piece offered all take it at once, and a thread that slept on a contended lock would be woken far too late.
class BriefLock
{
public:
    void lock()
    {
        while (m_held.exchange(true, std::memory_order_acquire)) {
            while (m_held.load(std::memory_order_relaxed))
                pause();
        }
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

/// Threads that help with what the thread that draws shares out. Each takes part in the piece offered last, and
/// looks out for the next one for a while before it sleeps.
class Helpers
{
public:
    explicit Helpers(int count)
        : m_count(count)
    {}
    ~Helpers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Q_DISABLE_COPY_MOVE(Helpers)

    void offer(std::shared_ptr<Offer> offer)
    {
        const int seats = offer->seats.load(std::memory_order_relaxed);
        // Started all at once, the first time any is wanted.
        std::call_once(m_started, [this] {
            for (int helper = 1; helper <= m_count; ++helper) {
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
        });
        {
            // Together, so that a helper that takes this piece counts it as seen.
            const std::lock_guard lock(m_offerLock);
            m_offer = std::move(offer);
            m_offers.fetch_add(1);
        }
        // A helper that is about to sleep counts itself asleep before its last look for a new piece, so one that has
        // not seen this one is counted.
        if (const int asleep = std::min(m_sleeping.load(), seats); asleep > 0) {
            const std::lock_guard lock(m_mutex);
            for (int helper = 0; helper < asleep; ++helper)
                m_wake.notify_one();
        }
    }

private:
    void help()
    {
        quint64 seen = 0;
        for (;;) {
            if (watchWhile([&] { return m_offers.load(std::memory_order_acquire) == seen; }, helperWatch)) {
                std::unique_lock lock(m_mutex);
                ++m_sleeping;
                const auto woken = [&] { return m_stopping || m_offers.load() != seen; };
                if (!m_wake.wait_for(lock, idleHelper, woken)) {
                    reused = {};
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
            if (!offer || offer->seats.fetch_sub(1, std::memory_order_relaxed) <= 0)
                continue;
            doParts(offer->work, offer->parts, offer->work.first());
        }
    }

    const int m_count;
    std::once_flag m_started;
    std::vector<std::thread> m_threads;
    BriefLock m_offerLock;
    std::shared_ptr<Offer> m_offer;   ///< The last piece offered.
    std::atomic<quint64> m_offers{0}; ///< How many pieces have been offered, counted once each is in `m_offer`.
    std::mutex m_mutex;               ///< For sleeping and waking.
    std::condition_variable m_wake;
    std::atomic<int> m_sleeping{0};
    bool m_stopping = false;
};

/// The most edges whose storage a thread keeps for the next rasteriser.
constexpr size_t largestSpareLines = 1 << 16;

struct SweepThreads : Helpers
{
    SweepThreads()
        : Helpers(sweepHelpers())
    {}
};
Q_GLOBAL_STATIC(SweepThreads, sweepThreads)

/// Does `count` parts of a piece of work on this thread and on up to `helpers` others at the same time, and returns
/// when all are done, or throws what one of them threw once all are over. `parts` does the part that it is given and
/// then each that it takes, up to the last; it runs only with a part to do, so it may refer to what lies on this
/// thread's stack.
void shareOut(int count, int helpers, const Parts &parts, std::span<const int> rangeStarts = {})
{
    const auto offer = std::make_shared<Offer>(count, rangeStarts, parts, helpers);

    // None once the threads are gone, as the process ends.
    if (Helpers *const threads = sweepThreads(); threads && helpers > 0)
        threads->offer(offer);
    SharedWork &work = offer->work;
    doParts(work, parts, work.first());
    work.waitForAll();
}

/// The subpaths of `path` from the element `from` up to `to`.
QPainterPath subpathsOf(const QPainterPath &path, int from, int to)
{
    QPainterPath part;
    part.setFillRule(path.fillRule());
    part.reserve(to - from);
    for (int i = from; i < to; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            part.moveTo(element);
        } else if (element.isLineTo()) {
            part.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < to) {
            part.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return part;
}

} // namespace

Rasteriser::Rasteriser(const QRect &window, const QSize &device)
    : m_window(window)
    , m_device(device)
    , m_near(outset(QRectF(QPointF(), QSizeF(device)), nearMarginInPixels))
    // Taken, so that a rasteriser made while another one is at work makes its own.
    , m_lines(std::exchange(spareLines(), {}))
    , m_pieces(std::exchange(sparePieces(), {}))
{
    m_lines.clear();
}

Rasteriser::~Rasteriser()
{
    // What a very long outline needed is given back to the system rather than kept.
    if (m_lines.capacity() <= largestSpareLines && m_lines.capacity() > spareLines().capacity())
        spareLines() = std::move(m_lines);
    size_t pieceLines = 0;
    for (const Piece &piece : m_pieces)
        pieceLines += piece.lines.capacity();
    if (pieceLines <= largestSpareLines)
        sparePieces() = std::move(m_pieces);
}

std::vector<Rasteriser::Line> &Rasteriser::spareLines()
{
    thread_local std::vector<Line> lines;
    return lines;
}

std::vector<Rasteriser::Piece> &Rasteriser::sparePieces()
{
    thread_local std::vector<Piece> pieces;
    return pieces;
}

void Rasteriser::addLine(QPointF from, QPointF to)
{
    const double top = m_window.top(), left = m_window.left();
    const double height = m_window.height(), width = m_window.width();
    // On Qt's grid of 1/64 pixel, where its fill puts the ends of edges, and then from the window's corner, which
    // leaves them as they are.
    const auto onGrid = [](double value) { return std::floor(value * edgeSteps + 0.5) / edgeSteps; };
    from = QPointF(onGrid(from.x()) - left, onGrid(from.y()) - top);
    to = QPointF(onGrid(to.x()) - left, onGrid(to.y()) - top);
    // An edge touches only the rows that it crosses, and nothing to its left.
    if (from.y() == to.y() || std::max(from.y(), to.y()) <= 0 || std::min(from.y(), to.y()) >= height
        || std::min(from.x(), to.x()) >= width || !std::isfinite(from.x() + from.y() + to.x() + to.y()))
        return;
    Line line{from.x(), from.y(), to.x(), to.y(), 0, unitsPerPixel, 0, 0, 0};
    if (line.y0 > line.y1) {
        std::swap(line.x0, line.x1);
        std::swap(line.y0, line.y1);
        line.direction = -unitsPerPixel;
    }
    line.slope = (line.x1 - line.x0) / (line.y1 - line.y0);
    // Along a row, what lies right of the edge grows by the row's height over the width that the edge crosses, which
    // comes to this for each pixel, whatever the height. A steeper edge's would grow past what can be multiplied
    // safely, and the widths that the rows of an edge whose ends lie so far out cross are off by much from it: those
    // edges take their rows' own.
    line.cellUnits = std::abs(line.slope) >= leastSpreadSlope
                             && std::max(std::abs(line.x0 + left), std::abs(line.x1 + left)) <= farthestSpreadEnd
                         ? line.direction / std::abs(line.slope)
                         : std::numeric_limits<double>::quiet_NaN();
    line.firstRow = int(std::max(std::floor(line.y0), 0.0));
    line.endRow = int(std::min(std::ceil(line.y1), height));
    m_lines.push_back(line);
}

void Rasteriser::addPath(const QPainterPath &path, const QTransform &toDevice)
{
    QPointF start, current;
    addElements(path, 0, path.elementCount(), start, current, toDevice);
    addLine(toDevice.map(current), toDevice.map(start));
}

void Rasteriser::addElements(const QPainterPath &path, int from, int to, QPointF &start, QPointF &current,
                             const QTransform &toDevice)
{
    const double flatness = qtFlatness / largestScale(toDevice);
    for (int i = from; i < to; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            addLine(toDevice.map(current), toDevice.map(start));
            start = current = element;
        } else if (element.isLineTo()) {
            addLine(toDevice.map(current), toDevice.map(QPointF(element)));
            current = element;
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF curve[4] = {current, element, path.elementAt(i + 1), path.elementAt(i + 2)};
            addCurve(curve, toDevice, flatness);
            current = curve[3];
            i += 2;
        }
    }
}

template<typename AddPart>
void Rasteriser::addPartsAcrossThreads(int count, int helpers, const AddPart &addPart)
{
    // Each part's edges stay where its thread put them, in storage that this thread keeps for the next path.
    const int bandCount = (m_window.height() + bandRows - 1) / bandRows;
    // Counted once all have their edges, so that a part that fails leaves none of its own or an earlier path's.
    const size_t firstPiece = m_usedPieces;
    if (m_pieces.size() < firstPiece + size_t(count))
        m_pieces.resize(firstPiece + size_t(count));
    shareOut(count, helpers, [&](int first, SharedWork &work) {
        for (int part = first; part < work.count(); part = work.take()) {
            Rasteriser piece(m_window, m_device);
            Piece &edges = m_pieces[firstPiece + size_t(part)];
            edges.lines.clear();
            std::swap(piece.m_lines, edges.lines);
            addPart(piece, part);
            std::swap(piece.m_lines, edges.lines);
            // Ordered while this thread has them at hand, rather than by the one that sweeps.
            orderIntoBands(edges.lines, bandCount, edges.bands);
        }
    });
    m_usedPieces = firstPiece + size_t(count);
}

void Rasteriser::addPathAcrossThreads(const QPainterPath &path, const QTransform &toDevice, const Outline &outlineOf)
{
    // Worked out here, where Qt keeps what it knows of the transform, so that other threads only read it.
    (void)toDevice.type();
    if (!outlineOf) {
        addElementsAcrossThreads(path, toDevice);
        return;
    }
    // Subpaths are outlined and their edges added apart from each other, so groups of them may be worked out on any
    // thread: the edges come out as from the whole path, as a stroke outlines each subpath on its own, and their order
    // changes no sum.
    const int elements = path.elementCount();
    int helpers = std::min(elements / outlinedElementsPerThread - 1, sweepHelpers());
    std::vector<int> starts;
    if (helpers > 0) {
        for (int i = 0; i < elements; ++i) {
            if (path.elementAt(i).isMoveTo())
                starts.push_back(i);
        }
        helpers = std::min(helpers, int(starts.size()) - 1);
    }
    if (helpers <= 0 || starts.empty() || starts.front() != 0) {
        // The outline of a single long subpath is at least added a part at a time.
        addElementsAcrossThreads(outlineOf(path), toDevice);
        return;
    }
    // Groups of subpaths of about the same number of elements, a few for each thread so that they even out.
    const int groupCount = std::min(int(starts.size()), (helpers + 1) * groupsPerThread);
    std::vector<int> groups{0};
    for (const int start : starts) {
        if (start > groups.back() && qint64(start) * groupCount >= qint64(elements) * qint64(groups.size()))
            groups.push_back(start);
    }
    groups.push_back(elements);
    addPartsAcrossThreads(int(groups.size() - 1), helpers, [&](Rasteriser &piece, int group) {
        piece.addPath(outlineOf(subpathsOf(path, groups[size_t(group)], groups[size_t(group) + 1])), toDevice);
    });
}

void Rasteriser::addElementsAcrossThreads(const QPainterPath &path, const QTransform &toDevice)
{
    (void)toDevice.type();
    // Each element's edges depend only on where the one before it ends and on where its subpath starts, so runs of
    // elements may be added on any thread: the edges come out as from the whole path.
    const int elements = path.elementCount();
    const int helpers = std::min(elements / addedElementsPerThread - 1, sweepHelpers());
    if (helpers <= 0) {
        addPath(path, toDevice);
        return;
    }
    struct Run
    {
        int from;
        QPointF start, current;
    };
    // Runs of about the same number of elements, a few for each thread so that they even out, each starting at an
    // element rather than within a curve's points.
    const int runCount = (helpers + 1) * groupsPerThread;
    std::vector<Run> runs;
    QPointF start;
    for (int i = 0; i < elements; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.type == QPainterPath::CurveToDataElement)
            continue;
        if (runs.empty() || qint64(i) * runCount >= qint64(elements) * qint64(runs.size()))
            runs.push_back({i, start, i > 0 ? QPointF(path.elementAt(i - 1)) : QPointF()});
        if (element.isMoveTo())
            start = element;
    }
    addPartsAcrossThreads(int(runs.size()), helpers, [&](Rasteriser &piece, int run) {
        Run part = runs[size_t(run)];
        const int to = size_t(run) + 1 < runs.size() ? runs[size_t(run) + 1].from : elements;
        piece.addElements(path, part.from, to, part.start, part.current, toDevice);
    });
    // The last subpath is closed as `addPath` closes it, from the end of its last element.
    addLine(toDevice.map(QPointF(path.elementAt(elements - 1))), toDevice.map(start));
}

void Rasteriser::addCurve(const QPointF (&logical)[4], const QTransform &toDevice, double flatness)
{
    const QPointF device[4] = {toDevice.map(logical[0]), toDevice.map(logical[1]), toDevice.map(logical[2]),
                               toDevice.map(logical[3])};
    const QRectF hull = hullOf(device);
    // What lies above, below or right of the window touches none of its pixels, and what lies left of it only
    // carries over the rows that it crosses, as any line between the same ends does.
    const QRectF window = outset(QRectF(m_window), 1);
    if (hull.top() >= window.bottom() || hull.bottom() <= window.top() || hull.left() >= window.right())
        return;
    if (hull.right() <= window.left()) {
        addLine(device[0], device[3]);
        return;
    }
    if (containsRect(m_near, hull)) {
        flatten(logical, toDevice, flatness);
        return;
    }
    // Near the device, it is split into pieces small enough to flatten finely; away from it, a piece becomes its
    // control polygon, which winds around no point near the device otherwise.
    const auto reduce = [&](const auto &self, const QPointF(&piece)[4], int depth) -> void {
        const QPointF onDevice[4] = {toDevice.map(piece[0]), toDevice.map(piece[1]), toDevice.map(piece[2]),
                                     toDevice.map(piece[3])};
        const QRectF pieceHull = hullOf(onDevice);
        if (!pieceHull.intersects(m_near)) {
            addLine(onDevice[0], onDevice[1]);
            addLine(onDevice[1], onDevice[2]);
            addLine(onDevice[2], onDevice[3]);
        } else if (std::max(pieceHull.width(), pieceHull.height()) > largestNearCurve && depth < deepestNearSplit) {
            QPointF first[4], second[4];
            split(piece, first, second);
            self(self, first, depth + 1);
            self(self, second, depth + 1);
        } else {
            flatten(piece, toDevice, flatness);
        }
    };
    reduce(reduce, logical, 0);
}

void Rasteriser::flatten(const QPointF (&logical)[4], const QTransform &toDevice, double flatness)
{
    // As Qt's fill does, in the path's own coordinates, so that the lines end where its lines do.
    struct Piece
    {
        QPointF points[4];
        int splitsLeft;
    };
    Piece stack[qtDeepestSplit + 1];
    stack[0] = {{logical[0], logical[1], logical[2], logical[3]}, qtDeepestSplit};
    int top = 0;
    QPointF last = toDevice.map(logical[0]);
    while (top >= 0) {
        Piece &piece = stack[top];
        const QPointF *p = piece.points;
        const double chordX = p[3].x() - p[0].x();
        const double chordY = p[3].y() - p[0].y();
        double length = std::abs(chordX) + std::abs(chordY);
        double distance = 0;
        if (length > 1) {
            distance = std::abs(chordX * (p[0].y() - p[1].y()) - chordY * (p[0].x() - p[1].x()))
                       + std::abs(chordX * (p[0].y() - p[2].y()) - chordY * (p[0].x() - p[2].x()));
        } else {
            distance = std::abs(p[0].x() - p[1].x()) + std::abs(p[0].y() - p[1].y()) + std::abs(p[0].x() - p[2].x())
                       + std::abs(p[0].y() - p[2].y());
            length = 1;
        }
        if (distance < flatness * length || piece.splitsLeft == 0) {
            const QPointF end = toDevice.map(p[3]);
            addLine(last, end);
            last = end;
            --top;
        } else {
            Piece &next = stack[top + 1];
            const QPointF whole[4] = {p[0], p[1], p[2], p[3]};
            split(whole, next.points, piece.points);
            next.splitsLeft = --piece.splitsLeft;
            ++top;
        }
    }
}

/// Adds to a row's cells what the edge `line` sweeps through them from `low` to `high`, over `units` of the row's
/// height, where the edge reaches past the window or takes each row's own width. Each cell holds the change of
/// coverage from the cell before it, and the changes that one edge makes add up to its height exactly.
void Rasteriser::accumulate(qint64 *cells, quint64 *blocks, const Line &line, double low, double high,
                            qint64 units) const
{
    const int width = m_window.width();
    if (high <= 0) {
        cells[0] += units;
        markCells(blocks, 0, 0);
        return;
    }
    if (low >= width)
        return;
    if (low >= 0 && high <= std::floor(low) + 1)
        return addWithin(cells, blocks, int(low), low, high, units);
    // Over more than a pixel, what the edge adds per pixel is less than its height.
    const bool isSpread = !std::isnan(line.cellUnits);
    addAcross(cells, blocks, width, low, high, units, isSpread ? line.cellUnits : double(units) / (high - low),
              isSpread);
}

/// The cells of a band of rows and what the sweep hands over from them: each row's cells and its marked blocks, the
/// first and last word of marks that the band's rows may hold, the levels of a row and its runs.
struct Rasteriser::Cells
{
    int width = 0;
    int cellCount = 0;
    int blockWords = 0;
    qint64 *cells = nullptr;
    quint64 *blocks = nullptr;
    int *words = nullptr;
    uchar *levels = nullptr;
    std::vector<Run> *runs = nullptr;

    /// The first and last word of marks that the band's rows may hold, which the next band starts without.
    std::pair<int, int> takeMarkedWords() const
    {
        return {std::exchange(words[0], blockWords), std::exchange(words[1], -1)};
    }
    qint64 *rowCells(int rowInBand) const { return cells + size_t(rowInBand) * size_t(cellCount); }
    quint64 *rowBlocks(int rowInBand) const { return blocks + size_t(rowInBand) * size_t(blockWords); }
};

/// The bands of rows of a sweep and the edges of each, those added on this thread and those of each piece, each in
/// the order in which they were added.
struct Rasteriser::Bands
{
    int count = 0;
    BandOrder own;
    std::vector<std::pair<const Line *, const BandOrder *>> sources;
};

void Rasteriser::orderIntoBands(std::span<const Line> lines, int bandCount, BandOrder &order) const
{
    const int width = m_window.width();
    order.cost = 0;
    std::vector<int> &starts = order.starts;
    starts.assign(size_t(bandCount) + 1, 0);
    for (const Line &line : lines) {
        const int last = (line.endRow - 1) / bandRows;
        for (int band = line.firstRow / bandRows; band <= last; ++band)
            ++starts[size_t(band) + 1];
        // Each row of an edge costs about as much as each pixel along a row that it crosses.
        order.cost += line.endRow - line.firstRow + qint64(std::min(std::abs(line.x1 - line.x0), double(width)));
    }
    for (int band = 0; band < bandCount; ++band)
        starts[size_t(band) + 1] += starts[size_t(band)];
    order.lines.resize(size_t(starts.back()));
    std::vector<int> &next = order.next;
    next.assign(starts.begin(), starts.end() - 1);
    for (int index = 0; index < int(lines.size()); ++index) {
        const Line &line = lines[size_t(index)];
        const int last = (line.endRow - 1) / bandRows;
        for (int band = line.firstRow / bandRows; band <= last; ++band)
            order.lines[size_t(next[size_t(band)]++)] = index;
    }
}

void Rasteriser::sweep(const Row &row)
{
    sweep(HandOver{&row, nullptr}, false);
}

void Rasteriser::sweepAcrossThreads(const Row &row)
{
    sweep(HandOver{&row, nullptr}, true);
}

void Rasteriser::blendAcrossThreads(const Shading &shading)
{
    sweep(HandOver{nullptr, &shading}, true);
}

void Rasteriser::sweep(const HandOver &row, bool acrossThreads)
{
    const int width = m_window.width();
    const int height = m_window.height();
    size_t lineCount = m_lines.size();
    for (size_t piece = 0; piece < m_usedPieces; ++piece)
        lineCount += m_pieces[piece].lines.size();
    if (lineCount == 0 || width <= 0 || height <= 0)
        return;
    // Taken for the sweep, so that a sweep within the hand-over of rows makes its own.
    thread_local Bands reusedBands;
    Bands bands = std::exchange(reusedBands, {});
    bands.count = (height + bandRows - 1) / bandRows;
    // The edges as they were added, those of the pieces after the others.
    orderIntoBands(m_lines, bands.count, bands.own);
    bands.sources.assign(1, {m_lines.data(), &bands.own});
    qint64 cost = bands.own.cost;
    for (size_t piece = 0; piece < m_usedPieces; ++piece) {
        bands.sources.emplace_back(m_pieces[piece].lines.data(), &m_pieces[piece].bands);
        cost += m_pieces[piece].bands.cost;
    }

    // Each band is worked out from the edges alone, so bands may be swept on any thread in any order and come out
    // the same.
    const int helpers =
        acrossThreads
            ? int(std::min<qint64>({cost / costPerThread - 1, qint64(bands.count) - 1, qint64(sweepHelpers())}))
            : 0;
    if (helpers <= 0) {
        int band = 0;
        sweepBands(bands, row, band++, [&] { return band++; });
    } else {
        // Each thread's range of bands lies in a part of the device's rows of its own, whatever the window.
        std::array<int, mostSweepThreads> rangeStarts{};
        const int rangeCount = sweepHelpers() + 1;
        const qint64 deviceRows = std::max(m_device.height(), m_window.bottom() + 1);
        for (int range = 0; range < rangeCount; ++range) {
            const qint64 firstRow = deviceRows * range / rangeCount - m_window.top();
            rangeStarts[size_t(range)] = int(std::max<qint64>(0, (firstRow + bandRows - 1) / bandRows));
        }
        shareOut(
            bands.count, helpers,
            [&](int first, SharedWork &work) { sweepBands(bands, row, first, [&] { return work.take(); }); },
            std::span<const int>(rangeStarts.data(), size_t(rangeCount)));
    }
    reusedBands = std::move(bands);
}

template<typename NextBand>
int Rasteriser::sweepBands(const Bands &bands, const HandOver &row, int band, NextBand nextBand) const
{
    if (band >= bands.count)
        return 0;
    const int width = m_window.width();
    const int height = m_window.height();
    // Taken for the sweep, so that a sweep within the hand-over of rows makes its own.
    Scratch scratch = std::exchange(reused, {});
    Cells cells;
    cells.width = width;
    cells.cellCount = width + 2;
    cells.blockWords = ((cells.cellCount + blockCells - 1) / blockCells + 63) / 64;
    if (scratch.cells.size() < size_t(bandRows) * size_t(cells.cellCount))
        scratch.cells.resize(size_t(bandRows) * size_t(cells.cellCount), 0);
    // And a word past the last row's, which `markCells` may reach.
    if (scratch.blocks.size() < size_t(bandRows) * size_t(cells.blockWords) + 1)
        scratch.blocks.resize(size_t(bandRows) * size_t(cells.blockWords) + 1, 0);
    // Bands start with no word marked.
    std::array<int, 2> words{cells.blockWords, -1};
    if (scratch.levels.size() < size_t(cells.cellCount))
        scratch.levels.resize(size_t(cells.cellCount));
    cells.cells = scratch.cells.data();
    cells.blocks = scratch.blocks.data();
    cells.words = words.data();
    cells.levels = scratch.levels.data();
    cells.runs = &scratch.runs;

    int done = 0;
    for (; band < bands.count; band = nextBand()) {
        const int bandTop = band * bandRows;
        const int bandEnd = std::min(height, bandTop + bandRows);
        for (const auto &[edges, order] : bands.sources) {
            const int *const lines = order->lines.data();
            const int *const first = lines + order->starts[size_t(band)];
            if (const int *const end = lines + order->starts[size_t(band) + 1]; end > first)
                accumulateBand(cells, bandTop, bandEnd, edges, std::span(first, end));
        }
        if (row.shading)
            blendBand(cells, bandTop, bandEnd, *row.shading);
        else
            handOverBand(cells, bandTop, bandEnd, *row.row);
        ++done;
    }
    reused = std::move(scratch);
    return done;
}

void Rasteriser::accumulateBand(const Cells &band, int bandTop, int bandEnd, const Line *edges,
                                std::span<const int> lines) const
{
    const int width = band.width;
    const size_t cellCount = size_t(band.cellCount), blockWords = size_t(band.blockWords);
    // The first and last word of marks that the band's rows may hold, kept where the first row's are.
    int *const reach = band.words;
    for (const int index : lines) {
        const Line &line = edges[size_t(index)];
        const int firstRow = std::max(line.firstRow, bandTop);
        const int endRow = std::min(line.endRow, bandEnd);
        // Worked out from the edge's ends for each row, so that a row comes out alike whichever rows are wanted with
        // it. The ends lie on a grid of 1/64, so the heights are exact.
        double top = std::max(double(firstRow), line.y0);
        double xTop = top == line.y0 ? line.x0 : line.x0 + (top - line.y0) * line.slope;
        const bool spread = !std::isnan(line.cellUnits);
        // The edge's share of the pixels along a row, stepped in whole numbers where it is its own.
        const qint64 step = spread ? nearestUnits(line.cellUnits * shareScale) : 0;
        qint64 *rowCells = band.cells + size_t(firstRow - bandTop) * cellCount;
        quint64 *rowBlocks = band.blocks + size_t(firstRow - bandTop) * blockWords;
        const double xFirst = xTop;
        // Apart for edges whose share is their own, so that their rows do not ask again.
        const auto addRows = [&](auto isSpread) QZ_INLINE_LAMBDA {
            const auto edgeRow = [&](double xBottom, qint64 units) QZ_INLINE_LAMBDA {
                const double low = std::min(xTop, xBottom), high = std::max(xTop, xBottom);
                // Most edges cross a row within the window, which is worked out here as in `accumulate`, without its
                // cuts at the window's sides.
                if (low >= 0 && high <= width) {
                    const int first = int(low);
                    if (high <= double(first) + 1)
                        addWithin(rowCells, rowBlocks, first, low, high, units);
                    else if constexpr (decltype(isSpread)::value)
                        addAcrossWithin(rowCells, rowBlocks, first, low, high, units, line.cellUnits, step);
                    else
                        accumulate(rowCells, rowBlocks, line, low, high, units);
                } else {
                    accumulate(rowCells, rowBlocks, line, low, high, units);
                }
                xTop = xBottom;
                rowCells += cellCount;
                rowBlocks += blockWords;
            };
            // Rows whose bottom lies above the edge's lower end take their x there from the edge's upper end, and all
            // but the first the whole row's height; the row of the lower end, if the window holds it, ends at it.
            const int aboveEnd = std::min(endRow, line.endRow - int(double(line.endRow) >= line.y1));
            int y = firstRow;
            if (y < aboveEnd) {
                const double bottom = double(y + 1);
                edgeRow(line.x0 + (bottom - line.y0) * line.slope, qint64(line.direction * (bottom - top)));
                top = bottom;
                ++y;
            }
            const qint64 wholeRow = qint64(line.direction);
            for (; y < aboveEnd; ++y) {
                const double bottom = double(y + 1);
                edgeRow(line.x0 + (bottom - line.y0) * line.slope, wholeRow);
                top = bottom;
            }
            if (y < endRow)
                edgeRow(line.x1, qint64(line.direction * (line.y1 - top)));
        };
        if (spread)
            addRows(std::true_type());
        else
            addRows(std::false_type());
        // What the edge reaches along its rows, so that the rows of the band are looked at there: it is straight, so
        // the x of its rows lie between those of the first and the last, but for a rounding, which a pixel to each
        // side makes up for.
        const double leftmost = std::min(xFirst, xTop) - 1, rightmost = std::max(xFirst, xTop) + 1;
        // The cells touched lie from the pixel of the leftmost point, or the first, to the second past the
        // rightmost, or the last.
        const int leftCell = leftmost > 0 ? int(std::min(leftmost, double(width))) : 0;
        const int rightCell = rightmost < width ? std::max(int(std::max(rightmost, 0.0)) + 2, 1) : width + 1;
        reach[0] = std::min(reach[0], (leftCell >> blockShift) >> 6);
        reach[1] = std::max(reach[1], (rightCell >> blockShift) >> 6);
    }
}

void Rasteriser::handOverBand(const Cells &band, int bandTop, int bandEnd, const Row &row) const
{
    const int width = band.width;
    const int cellCount = band.cellCount;
    const int left = m_window.left();
    uchar *const levels = band.levels;
    // Runs hold a pixel at least and do not overlap, so a row has no more of them than pixels.
    std::vector<Run> &runList = *band.runs;
    if (runList.size() < size_t(width))
        runList.resize(size_t(width));
    Run *const runs = runList.data();
    const auto [firstWord, lastWord] = band.takeMarkedWords();
    for (int y = bandTop; y < bandEnd; ++y) {
        qint64 *const rowCells = band.rowCells(y - bandTop);
        quint64 *const rowBlocks = band.rowBlocks(y - bandTop);
        // A run goes on over the blocks that edges touch, which may hold pixels of no coverage, and over what
        // lies between them while that is covered.
        int runCount = 0;
        int runStart = -1;
        const auto endRun = [&](int end) {
            // The last block may reach past the window.
            end = std::min(end, width);
            if (runStart >= 0 && end > runStart)
                runs[runCount++] = {left + runStart, end - runStart, levels + runStart};
            runStart = -1;
        };
        qint64 coverage = 0;
        int x = 0;
        // What lies from `x` to `end`, past the blocks that edges touch, takes the coverage summed so far.
        const auto coverTo = [&](int end) {
            if (const uchar level = levelOf(coverage); level == 0) {
                endRun(x);
            } else {
                fillLevels(levels + x, end - x, level);
                if (runStart < 0)
                    runStart = x;
            }
        };
        forEachMarkedRun(rowBlocks, firstWord, lastWord, cellCount, [&](int start, int end) QZ_INLINE_LAMBDA {
            if (x < start)
                coverTo(start);
            bool any = false;
            coverage = levelsOf(rowCells + start, levels + start, end - start, coverage, any);
            // Where edges meet and cancel, the blocks may hold no coverage at all.
            if (!any)
                endRun(start);
            else if (runStart < 0)
                runStart = start;
            x = end;
        });
        x = std::min(x, width);
        if (x < width)
            coverTo(width);
        endRun(width);
        if (runCount > 0)
            row(m_window.top() + y, std::span<const Run>(runs, size_t(runCount)));
    }
}

void Rasteriser::blendBand(const Cells &band, int bandTop, int bandEnd, const Shading &shading) const
{
    const int width = band.width;
    const int cellCount = band.cellCount;
    const int left = m_window.left();
    const QRgb *const shades = shading.shades;
    const bool isOpaque = qAlpha(shades[255]) == 255;
    const auto [firstWord, lastWord] = band.takeMarkedWords();
    for (int y = bandTop; y < bandEnd; ++y) {
        qint64 *const rowCells = band.rowCells(y - bandTop);
        quint64 *const rowBlocks = band.rowBlocks(y - bandTop);
        const int deviceRow = m_window.top() + y;
        QRgb *const line = reinterpret_cast<QRgb *>(shading.pixels + deviceRow * shading.bytesPerLine) + left;
        // The pixels of a row a few below, near where this one's lie, each line of the cache once from left to right.
        const uchar *const ahead = deviceRow + prefetchedRows < shading.size.height()
                                       ? shading.pixels + (deviceRow + prefetchedRows) * shading.bytesPerLine
                                       : nullptr;
        quintptr fetched = 0;
        const auto fetchAhead = [&](int from, int to) QZ_INLINE_LAMBDA {
            if (!ahead)
                return;
            const quintptr end = quintptr(ahead + std::min(left + to + prefetchedMargin, shading.size.width()) * 4);
            const quintptr start = quintptr(ahead + std::max(left + from - prefetchedMargin, 0) * 4);
            for (quintptr cached = std::max(fetched, start & ~quintptr(cacheLine - 1)); cached < end;
                 cached += cacheLine) {
                prefetch(reinterpret_cast<const uchar *>(cached));
                fetched = cached + cacheLine;
            }
        };
        qint64 coverage = 0;
        int x = 0;
        // What lies from `x` to `end`, past the blocks that edges touch, takes the coverage summed so far.
        const auto coverTo = [&](int end) QZ_INLINE_LAMBDA {
            end = std::min(end, width);
            if (const uchar level = levelOf(coverage); level != 0 && x < end) {
                fetchAhead(x, end);
                blendSpan(line + x, end - x, shades[level]);
            }
        };
        forEachMarkedRun(rowBlocks, firstWord, lastWord, cellCount, [&](int start, int end) QZ_INLINE_LAMBDA {
            if (x < start)
                coverTo(start);
            // The last block may reach past the window, whose pixels are summed but not shown.
            const int shown = std::min(end, width) - start;
            if (shown > 0)
                fetchAhead(start, start + shown);
            QRgb *const pixels = line + start;
            coverage = sumLevels(
                rowCells + start, end - start, coverage,
                [&](int cell, quint32 four) QZ_INLINE_LAMBDA {
                    if (four == 0)
                        return;
                    if (cell + 4 <= shown) {
                        blendFour(pixels + cell, four, shades, isOpaque);
                        return;
                    }
                    for (int i = cell; i < shown; ++i, four >>= 8) {
                        if (four & 255)
                            pixels[i] = blendedShade(pixels[i], shades[four & 255]);
                    }
                },
                [&](int cell, uchar level) QZ_INLINE_LAMBDA {
                    if (level != 0 && cell < shown)
                        pixels[cell] = blendedShade(pixels[cell], shades[level]);
                });
            x = end;
        });
        if (x < width)
            coverTo(width);
    }
}

} // namespace qz
