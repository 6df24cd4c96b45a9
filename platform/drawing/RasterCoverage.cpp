#include <platform/drawing/BlendKernels.h>
#include <platform/drawing/DrawingPool.h>
#include <platform/drawing/Rasteriser.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// How edges become coverage: each edge adds the changes of coverage along the rows that it crosses to cells, and marks
// the blocks of cells that it touches; a sweep sums the marked cells of a band of rows at a time into levels, and
// hands them over as runs or blends them into an image.

// A lambda that the loops over cells call in several places, and that costs more as a call than it does.
#if defined(__GNUC__) || defined(__clang__)
#define QZ_INLINE_LAMBDA __attribute__((always_inline))
#else
#define QZ_INLINE_LAMBDA
#endif

namespace qz {
namespace {

/// Cells are looked at in blocks of this many, and blocks that no edge touches are passed over whole.
constexpr int blockShift = 1;
constexpr int blockCells = 1 << blockShift;

constexpr int unitShift = Rasteriser::unitShift;
/// A little over nothing, in 1/256 of a unit, so that coverage exactly on a level keeps it, whatever the rounding of
/// the parts that it is summed from.
constexpr quint64 levelTolerance = 1 << 12;
/// Bits of fraction of a unit that an edge's share of the pixels along a row is stepped in.
constexpr int shareShift = 20;
constexpr double shareScale = 1 << shareShift;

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

/// The widest window whose buffers a thread keeps for the next sweep: those of a wider one are given back once it is
/// swept, so that what a thread keeps stays bounded.
constexpr int widestKeptScratch = 1 << 14;
/// The most places of edges in bands whose storage a thread keeps for the next sweep.
constexpr size_t mostKeptBandEntries = 1 << 18;

/// Makes `scratch` hold the cells, marks and levels of a band of rows of a window `width` pixels wide, and where
/// `withRuns` its runs, with the cells zero as a sweep leaves them.
void reserve(Scratch &scratch, int width, bool withRuns)
{
    const size_t cellCount = size_t(width) + 2;
    const size_t blockWords = ((cellCount + blockCells - 1) / blockCells + 63) / 64;
    if (scratch.cells.size() < size_t(Rasteriser::bandRows) * cellCount)
        scratch.cells.resize(size_t(Rasteriser::bandRows) * cellCount, 0);
    // And a word past the last row's, which `markCells` may reach.
    if (scratch.blocks.size() < size_t(Rasteriser::bandRows) * blockWords + 1)
        scratch.blocks.resize(size_t(Rasteriser::bandRows) * blockWords + 1, 0);
    if (scratch.levels.size() < cellCount)
        scratch.levels.resize(cellCount);
    // Runs hold a pixel at least and do not overlap, so a row has no more of them than pixels.
    if (withRuns && scratch.runs.size() < size_t(width))
        scratch.runs.resize(size_t(width));
}

/// A sweep is shared out among as many threads as its outline has this many rows of edges and pixels along them,
/// up to what there are: fewer would cost more to start than they save. Where sweeps come seldom, one helper that
/// sleeps is woken, and another only for each as many again as this.
constexpr qint64 costPerThread = 1024;
constexpr qint64 costPerWokenThread = 16384;

} // namespace

void Rasteriser::releaseThreadScratch()
{
    reused = {};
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

/// The bands of rows of a sweep and the edges of each, those added on this thread and those of each batch, each in
/// the order in which they were added.
struct Rasteriser::Bands
{
    int count = 0;
    BandOrder own;
    std::vector<std::pair<const Line *, const BandOrder *>> sources;
};

Rasteriser::Bands &Rasteriser::spareBands()
{
    thread_local Bands bands;
    return bands;
}

size_t Rasteriser::bandsBytes(const BandOrder &order)
{
    return (order.starts.capacity() + order.lines.capacity() + order.next.capacity()) * sizeof(int);
}

size_t Rasteriser::sweepScratchBytes()
{
    return reused.cells.capacity() * sizeof(qint64) + reused.blocks.capacity() * sizeof(quint64)
           + reused.levels.capacity() + reused.runs.capacity() * sizeof(Run) + bandsBytes(spareBands().own);
}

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

bool Rasteriser::sweep(const Row &row)
{
    return sweep(HandOver{&row, nullptr}, false);
}

bool Rasteriser::sweepAcrossThreads(const Row &row)
{
    return sweep(HandOver{&row, nullptr}, true);
}

bool Rasteriser::blendAcrossThreads(const Shading &shading)
{
    return sweep(HandOver{nullptr, &shading}, true);
}

bool Rasteriser::sweep(const HandOver &row, bool acrossThreads)
{
    const int width = m_window.width();
    const int height = m_window.height();
    size_t lineCount = m_lines.size();
    for (size_t batch = 0; batch < m_usedBatches; ++batch)
        lineCount += m_batches[batch].lines.size();
    if (lineCount == 0 || width <= 0 || height <= 0)
        return true;
    // Taken for the sweep, so that a sweep within the hand-over of rows makes its own.
    Bands bands = std::exchange(spareBands(), {});
    // Whether a row has been handed over or blended, after which memory that runs out can no longer leave the window
    // as it was.
    std::atomic<bool> isBegun = false;
    try {
        bands.count = (height + bandRows - 1) / bandRows;
        // The edges as they were added, those of the batches after the others.
        orderIntoBands(m_lines, bands.count, bands.own);
        bands.sources.assign(1, {m_lines.data(), &bands.own});
        qint64 cost = bands.own.cost;
        for (size_t batch = 0; batch < m_usedBatches; ++batch) {
            bands.sources.emplace_back(m_batches[batch].lines.data(), &m_batches[batch].bands);
            cost += m_batches[batch].bands.cost;
        }
        const bool withRuns = !row.shading;
        // What this thread sweeps with is had before any row is worked out.
        reserve(reused, width, withRuns);

        // Each band is worked out from the edges alone, so bands may be swept on any thread in any order and come
        // out the same.
        const int allowedHelpers = drawingHelpers();
        const int helpers =
            acrossThreads
                ? int(std::min<qint64>({cost / costPerThread - 1, qint64(bands.count) - 1, qint64(allowedHelpers)}))
                : 0;
        if (helpers <= 0) {
            int band = 0;
            sweepBands(
                bands, row, band++, [&] { return band++; }, isBegun);
        } else {
            // Each thread's range of bands lies in a part of the device's rows of its own, whatever the window.
            std::array<int, mostDrawingThreads> rangeStarts{};
            const int rangeCount = allowedHelpers + 1;
            const qint64 deviceTop = qint64(std::floor(m_device.top()));
            const qint64 deviceRows =
                std::max(qint64(std::ceil(m_device.bottom())), qint64(m_window.bottom()) + 1) - deviceTop;
            for (int range = 0; range < rangeCount; ++range) {
                const qint64 firstRow = deviceTop + deviceRows * range / rangeCount - m_window.top();
                rangeStarts[size_t(range)] = int(std::max<qint64>(0, (firstRow + bandRows - 1) / bandRows));
            }
            Sharing sharing;
            sharing.helpers = helpers;
            sharing.woken = int(std::max<qint64>(cost / costPerWokenThread - 1, 1));
            sharing.rangeStarts = std::span<const int>(rangeStarts.data(), size_t(rangeCount));
            // A helper that cannot have its buffers leaves its share to the others.
            sharing.join = [width, withRuns] { reserve(reused, width, withRuns); };
            shareOut(bands.count, sharing, [&](int first, SharedWork &work) {
                sweepBands(
                    bands, row, first, [&] { return work.take(); }, isBegun);
            });
        }
    } catch (const std::bad_alloc &) {
        if (isBegun.load())
            throw;
        return false;
    }
    if (bands.own.lines.capacity() <= mostKeptBandEntries)
        spareBands() = std::move(bands);
    return true;
}

template<typename NextBand>
int Rasteriser::sweepBands(const Bands &bands, const HandOver &row, int band, NextBand nextBand,
                           std::atomic<bool> &isBegun) const
{
    if (band >= bands.count)
        return 0;
    const int width = m_window.width();
    const int height = m_window.height();
    // Taken for the sweep, so that a sweep within the hand-over of rows makes its own.
    Scratch scratch = std::exchange(reused, {});
    reserve(scratch, width, !row.shading);
    Cells cells;
    cells.width = width;
    cells.cellCount = width + 2;
    cells.blockWords = ((cells.cellCount + blockCells - 1) / blockCells + 63) / 64;
    // Bands start with no word marked.
    std::array<int, 2> words{cells.blockWords, -1};
    cells.cells = scratch.cells.data();
    cells.blocks = scratch.blocks.data();
    cells.words = words.data();
    cells.levels = scratch.levels.data();
    cells.runs = &scratch.runs;

    int done = 0;
    if (!isBegun.load(std::memory_order_relaxed))
        isBegun.store(true, std::memory_order_relaxed);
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
    if (width <= widestKeptScratch)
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
    Run *const runs = band.runs->data();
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
        FetchAhead ahead(shading.pixels, shading.bytesPerLine, shading.size, deviceRow);
        const auto fetchAhead = [&](int from, int to) QZ_INLINE_LAMBDA { ahead.fetch(left + from, left + to); };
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
