#pragma once

#include <QPainterPath>
#include <QRect>
#include <QRgb>
#include <QTransform>

#include <atomic>
#include <functional>
#include <span>
#include <vector>

namespace qz {

/// The share of each device pixel that lies inside outlines by the non-zero rule, worked out from the signed area that
/// their edges sweep through each pixel.
///
/// What a pixel gets depends on the outlines and on where the pixel lies on the device alone, not on which other
/// pixels are wanted, so the pixels of part of a drawing come out as in the drawing of all of it. Its cost follows the
/// length of the edges and the pixels covered, where Qt's own rasteriser goes over a large outline again and again.
///
/// Its parts lie apart: outlines become edges in `RasterEdges.cpp`, edges become coverage, swept a band of rows at a
/// time, in `RasterCoverage.cpp`, levels of coverage are blended into pixels by the kernels of `BlendKernels.h`, and
/// work is shared out among threads by `DrawingPool.h`.
class Rasteriser
{
public:
    /// Pixels along a row: `levels[i]`, from 0 to 255, for the pixel `x + i`. Runs leave out most pixels of no
    /// coverage, but not all.
    struct Run
    {
        int x;
        int length;
        const uchar *levels;
    };
    /// The runs of the row `y`, from left to right.
    using Row = std::function<void(int y, std::span<const Run> runs)>;

    /// Works out the pixels of `window` alone. `device` is the area of the device that the pixels are finally drawn
    /// on, in the same pixels, which curves that reach far beyond it are worked out near: so a window on an image of
    /// part of that device comes out as on an image of all of it.
    Rasteriser(const QRect &window, const QRectF &device);
    ~Rasteriser();
    Q_DISABLE_COPY_MOVE(Rasteriser)

    /// Adds the outline of `path`, whose every subpath counts as closed, mapped to device pixels by `toDevice`.
    /// Curves become lines as Qt's fill makes them, so that the edges lie where they do in its fill.
    void addPath(const QPainterPath &path, const QTransform &toDevice);
    /// What a path is filled by, which outlines each of its subpaths on its own, as a stroke does.
    using Outline = std::function<QPainterPath(const QPainterPath &path)>;
    /// Adds `outlineOf(path)`, or `path` itself where `outlineOf` is empty, as `addPath` does; a large path's
    /// subpaths are outlined and added in groups on several threads at once, which call `outlineOf` at the same time,
    /// and a long outline is added a run of its elements at a time. Throws what `outlineOf` throws, once no thread
    /// works on the path any more.
    ///
    /// Answers false, and adds nothing, for a window wider than `widestWindow`, whose sweep would need buffers far
    /// larger than a drawing should take; and where memory runs out, the rasteriser then holding no edges at all.
    bool addPathAcrossThreads(const QPainterPath &path, const QTransform &toDevice, const Outline &outlineOf = {});

    /// Hands over the rows that have coverage, top to bottom. Answers false, having handed none over, where memory
    /// runs out before the first, as each sweep below does.
    bool sweep(const Row &row);
    /// Hands over the rows that have coverage, as `sweep` does, but shares a large outline's rows out among threads
    /// that hand them over at the same time, in no particular order, this one among them, and returns once all are
    /// handed over: `row` must be safe to call so, for different rows. What each row gets is the same. Throws what
    /// `row` throws, once no thread works on the rows any more.
    bool sweepAcrossThreads(const Row &row);

    /// An image of premultiplied 32-bit pixels, which lie where the device's do, and a shade for each level of
    /// coverage: that of no coverage transparent.
    struct Shading
    {
        uchar *pixels;
        qsizetype bytesPerLine;
        QSize size;
        const QRgb *shades; ///< 256 of them.
    };
    /// Blends each pixel of the window with the shade of its level, which must lie within the image, as a `row` that
    /// blended its runs so would; on several threads as `sweepAcrossThreads` does, but without the levels of a run
    /// being worked out first and then read again.
    bool blendAcrossThreads(const Shading &shading);

    /// Gives back the buffers that sweeps on this thread keep for the next one.
    static void releaseThreadScratch();
    /// The bytes of the buffers that rasterisers on this thread keep for the next one, which stay within a few
    /// megabytes whatever was drawn.
    static size_t keptBytes();

    /// Rows worked out together, whose cells stay in the processor's cache.
    static constexpr int bandRows = 16;
    /// Coverage is summed in whole numbers, of which a pixel holds this many, so that sums come out the same in any
    /// order.
    static constexpr int unitShift = 32;
    static constexpr double unitsPerPixel = 4294967296.0;
    /// The widest window that `addPathAcrossThreads` takes.
    static constexpr int widestWindow = 1 << 15;

private:
    /// An edge as every band that it crosses reads it, worked out once when it is added.
    struct Line
    {
        double x0, y0, x1, y1; ///< From its upper end to its lower one.
        double slope;          ///< Pixels along a row per row down.
        double direction;      ///< The units of a whole row's height, negative where the edge runs upward.
        double cellUnits; ///< What it adds to a pixel that it crosses whole in a row; NaN where each row works it out.
        int firstRow, endRow; ///< The rows of the window that it crosses, from `firstRow` up to `endRow`.
    };

    /// Where the edges of each band of rows lie in an array of them, and what sweeping them costs.
    struct BandOrder
    {
        std::vector<int> starts; ///< Where each band's edges start in `lines`, and where the last band's end.
        std::vector<int> lines;  ///< The edges' places in their array, band after band, each band's in their order.
        std::vector<int> next;
        qint64 cost = 0; ///< In rows of edges and pixels along them.
    };
    /// The edges of one part of a path, added on one thread, in the order of the bands that they cross too.
    struct EdgeBatch
    {
        std::vector<Line> lines;
        BandOrder bands;
    };

    /// Storage for the edges that one rasteriser after another on a thread reuses, so that an outline of many edges
    /// does not grow a new array each time.
    static std::vector<Line> &spareLines();
    static std::vector<EdgeBatch> &spareBatches();
    struct Bands;
    static Bands &spareBands();
    static size_t bandsBytes(const BandOrder &order);
    static size_t sweepScratchBytes();
    /// Puts `lines` in the order of the bands of `bandCount` that they cross.
    void orderIntoBands(std::span<const Line> lines, int bandCount, BandOrder &order) const;

    void addLine(QPointF from, QPointF to);
    /// Adds the elements of `path` from `from` up to `to`, of a subpath that starts at `start`, from `current` on,
    /// and leaves both where the last of them ends, with its subpath open.
    void addElements(const QPainterPath &path, int from, int to, QPointF &start, QPointF &current,
                     const QTransform &toDevice);
    /// Adds `outlineOf(path)` as `addPathAcrossThreads` does, whatever the window.
    void addOutlineAcrossThreads(const QPainterPath &path, const QTransform &toDevice, const Outline &outlineOf);
    /// Adds `path` as `addPath` does, runs of its elements on several threads at once.
    void addElementsAcrossThreads(const QPainterPath &path, const QTransform &toDevice);
    /// Has `addPart(partRasteriser, part)` add each of `count` parts to a rasteriser of its own, on this thread and up
    /// to `helpers` others at once, whose edges this one then takes as its own.
    template<typename AddPart>
    void addPartsAcrossThreads(int count, int helpers, const AddPart &addPart);
    void addCurve(const QPointF (&logical)[4], const QTransform &toDevice, double flatness);
    void flatten(const QPointF (&logical)[4], const QTransform &toDevice, double flatness);
    void accumulate(qint64 *cells, quint64 *blocks, const Line &line, double low, double high, qint64 units) const;

    struct Cells;
    /// Where a sweep's rows go: to `row`, or else blended with `shading`.
    struct HandOver
    {
        const Row *row;
        const Shading *shading;
    };
    bool sweep(const HandOver &row, bool acrossThreads);
    /// Sweeps the band `band` and then each that `nextBand` answers, up to the last band; answers how many it swept.
    /// Sets `isBegun` before it hands the first over.
    template<typename NextBand>
    int sweepBands(const Bands &bands, const HandOver &row, int band, NextBand nextBand,
                   std::atomic<bool> &isBegun) const;
    /// Sums what the edges of `edges` at `lines` sweep through the rows from `bandTop` to `bandEnd` into `band`'s
    /// cells.
    void accumulateBand(const Cells &band, int bandTop, int bandEnd, const Line *edges,
                        std::span<const int> lines) const;
    /// Hands the rows of the band over as runs, leaving its cells as they were before the edges were summed.
    void handOverBand(const Cells &band, int bandTop, int bandEnd, const Row &row) const;
    /// Blends the rows of the band with `shading`, leaving its cells as `handOverBand` does.
    void blendBand(const Cells &band, int bandTop, int bandEnd, const Shading &shading) const;

    QRect m_window;
    QRectF m_device;
    QRectF m_near;             ///< Curves that reach beyond this are cut down near it first.
    std::vector<Line> m_lines; ///< In pixels from the window's corner.
    /// Edges added in batches on several threads, the first `m_usedBatches` of them, besides `m_lines`.
    std::vector<EdgeBatch> m_batches;
    size_t m_usedBatches = 0;
};

} // namespace qz
