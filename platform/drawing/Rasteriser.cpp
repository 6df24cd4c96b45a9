#include <platform/Rect.h>
#include <platform/drawing/Rasteriser.h>

#include <utility>

namespace qz {
namespace {

/// Curves that reach further than this beyond the device are split near it, where a curve of such a size flattened
/// in a bounded number of lines would stray visibly.
constexpr double nearMarginInPixels = 2048;

/// The most edges whose storage a thread keeps for the next rasteriser, and the most bytes of where they lie in bands.
constexpr size_t largestSpareLines = 1 << 16;
constexpr size_t largestSpareBands = 1 << 20;

} // namespace

Rasteriser::Rasteriser(const QRect &window, const QRectF &device)
    : m_window(window)
    , m_device(device)
    , m_near(outset(device, nearMarginInPixels))
    // Taken, so that a rasteriser made while another one is at work makes its own.
    , m_lines(std::exchange(spareLines(), {}))
    , m_batches(std::exchange(spareBatches(), {}))
{
    m_lines.clear();
}

Rasteriser::~Rasteriser()
{
    // What a very long outline needed is given back to the system rather than kept.
    if (m_lines.capacity() <= largestSpareLines && m_lines.capacity() > spareLines().capacity())
        spareLines() = std::move(m_lines);
    size_t batchLines = 0, batchBands = 0;
    for (const EdgeBatch &batch : m_batches) {
        batchLines += batch.lines.capacity();
        batchBands += bandsBytes(batch.bands);
    }
    if (batchLines <= largestSpareLines && batchBands <= largestSpareBands)
        spareBatches() = std::move(m_batches);
}

size_t Rasteriser::keptBytes()
{
    size_t bytes = spareLines().capacity() * sizeof(Line) + sweepScratchBytes();
    for (const EdgeBatch &batch : spareBatches())
        bytes += batch.lines.capacity() * sizeof(Line) + bandsBytes(batch.bands);
    return bytes + spareBatches().capacity() * sizeof(EdgeBatch);
}

std::vector<Rasteriser::Line> &Rasteriser::spareLines()
{
    thread_local std::vector<Line> lines;
    return lines;
}

std::vector<Rasteriser::EdgeBatch> &Rasteriser::spareBatches()
{
    thread_local std::vector<EdgeBatch> batches;
    return batches;
}

} // namespace qz
