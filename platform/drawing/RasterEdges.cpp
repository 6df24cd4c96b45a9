#include <platform/Rect.h>
#include <platform/drawing/DrawingPool.h>
#include <platform/drawing/Rasteriser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

// How outlines become edges: curves flattened as Qt's fill flattens them, lines put on its grid, and long paths split
// into parts that several threads add at once.

namespace qz {
namespace {

/// Qt's fill flattens a curve until its control points lie this close to its chord, in device pixels, and splits it
/// at most this often.
constexpr double qtFlatness = 0.25;
constexpr int qtDeepestSplit = 9;
constexpr double edgeSteps = 64;

/// Curves that reach further than the rasteriser's near margin beyond the device are split near it into segments of
/// at most this size, at most this often, where a curve of such a size flattened in a bounded number of lines would
/// stray visibly.
constexpr double largestNearCurve = 64;
constexpr int deepestNearSplit = 48;

/// An edge's share of each pixel that it crosses whole in a row is worked out once for the edge where it crosses a
/// pixel's width in at most 256 rows, and its ends lie within `farthestSpreadEnd` pixels of the device's corner.
constexpr double leastSpreadSlope = 1.0 / 256;
constexpr double farthestSpreadEnd = 1 << 24;

/// A path is outlined or added on as many threads as it has this many elements, up to what there are.
constexpr int outlinedElementsPerThread = 96;
constexpr int addedElementsPerThread = 512;
constexpr int groupsPerThread = 3;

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
    const size_t firstBatch = m_usedBatches;
    if (m_batches.size() < firstBatch + size_t(count))
        m_batches.resize(firstBatch + size_t(count));
    Sharing sharing;
    sharing.helpers = helpers;
    shareOut(count, sharing, [&](int first, SharedWork &work) {
        for (int part = first; part < work.count(); part = work.take()) {
            Rasteriser partRasteriser(m_window, m_device);
            EdgeBatch &batch = m_batches[firstBatch + size_t(part)];
            batch.lines.clear();
            std::swap(partRasteriser.m_lines, batch.lines);
            addPart(partRasteriser, part);
            std::swap(partRasteriser.m_lines, batch.lines);
            // Ordered while this thread has them at hand, rather than by the one that sweeps.
            orderIntoBands(batch.lines, bandCount, batch.bands);
        }
    });
    m_usedBatches = firstBatch + size_t(count);
}

bool Rasteriser::addPathAcrossThreads(const QPainterPath &path, const QTransform &toDevice, const Outline &outlineOf)
{
    if (m_window.width() > widestWindow)
        return false;
    try {
        addOutlineAcrossThreads(path, toDevice, outlineOf);
    } catch (const std::bad_alloc &) {
        m_lines = {};
        m_batches = {};
        m_usedBatches = 0;
        return false;
    }
    return true;
}

void Rasteriser::addOutlineAcrossThreads(const QPainterPath &path, const QTransform &toDevice, const Outline &outlineOf)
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
    int helpers = std::min(elements / outlinedElementsPerThread - 1, drawingHelpers());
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
    addPartsAcrossThreads(int(groups.size() - 1), helpers, [&](Rasteriser &partRasteriser, int group) {
        partRasteriser.addPath(outlineOf(subpathsOf(path, groups[size_t(group)], groups[size_t(group) + 1])), toDevice);
    });
}

void Rasteriser::addElementsAcrossThreads(const QPainterPath &path, const QTransform &toDevice)
{
    (void)toDevice.type();
    // Each element's edges depend only on where the one before it ends and on where its subpath starts, so runs of
    // elements may be added on any thread: the edges come out as from the whole path.
    const int elements = path.elementCount();
    const int helpers = std::min(elements / addedElementsPerThread - 1, drawingHelpers());
    if (helpers <= 0) {
        addPath(path, toDevice);
        return;
    }
    struct ElementRun
    {
        int from;
        QPointF start, current;
    };
    // Runs of about the same number of elements, a few for each thread so that they even out, each starting at an
    // element rather than within a curve's points.
    const int runCount = (helpers + 1) * groupsPerThread;
    std::vector<ElementRun> runs;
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
    addPartsAcrossThreads(int(runs.size()), helpers, [&](Rasteriser &partRasteriser, int run) {
        ElementRun part = runs[size_t(run)];
        const int to = size_t(run) + 1 < runs.size() ? runs[size_t(run) + 1].from : elements;
        partRasteriser.addElements(path, part.from, to, part.start, part.current, toDevice);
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
    // Near the device, it is split into segments small enough to flatten finely; away from it, a segment becomes its
    // control polygon, which winds around no point near the device otherwise.
    const auto reduce = [&](const auto &self, const QPointF(&segment)[4], int depth) -> void {
        const QPointF onDevice[4] = {toDevice.map(segment[0]), toDevice.map(segment[1]), toDevice.map(segment[2]),
                                     toDevice.map(segment[3])};
        const QRectF segmentHull = hullOf(onDevice);
        if (!segmentHull.intersects(m_near)) {
            addLine(onDevice[0], onDevice[1]);
            addLine(onDevice[1], onDevice[2]);
            addLine(onDevice[2], onDevice[3]);
        } else if (std::max(segmentHull.width(), segmentHull.height()) > largestNearCurve && depth < deepestNearSplit) {
            QPointF first[4], second[4];
            split(segment, first, second);
            self(self, first, depth + 1);
            self(self, second, depth + 1);
        } else {
            flatten(segment, toDevice, flatness);
        }
    };
    reduce(reduce, logical, 0);
}

void Rasteriser::flatten(const QPointF (&logical)[4], const QTransform &toDevice, double flatness)
{
    // As Qt's fill does, in the path's own coordinates, so that the lines end where its lines do: a stack of the parts
    // of the curve still to flatten, each with how often it may be split yet.
    struct PendingCurve
    {
        QPointF points[4];
        int splitsLeft;
    };
    PendingCurve stack[qtDeepestSplit + 1];
    stack[0] = {{logical[0], logical[1], logical[2], logical[3]}, qtDeepestSplit};
    int top = 0;
    QPointF last = toDevice.map(logical[0]);
    while (top >= 0) {
        PendingCurve &pending = stack[top];
        const QPointF *p = pending.points;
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
        if (distance < flatness * length || pending.splitsLeft == 0) {
            const QPointF end = toDevice.map(p[3]);
            addLine(last, end);
            last = end;
            --top;
        } else {
            PendingCurve &next = stack[top + 1];
            const QPointF whole[4] = {p[0], p[1], p[2], p[3]};
            split(whole, next.points, pending.points);
            next.splitsLeft = --pending.splitsLeft;
            ++top;
        }
    }
}

} // namespace qz
