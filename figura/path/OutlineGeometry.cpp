#include <figura/path/OutlineGeometry.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <tuple>

namespace qz {

namespace {

/// Canvas lengths below this are rounding noise.
constexpr double negligibleLength = 1e-6;
/// How far from a corner its inside is looked for, relative to its shorter edge.
constexpr double probeRatio = 1e-3;
/// A smoothed point's handles, relative to the distance of its neighbours.
constexpr double smoothHandleRatio = 0.390524;

/// One axis of a refitted frame.
struct FittedAxis
{
    double origin;
    double length;
    Refit::Axis axis;
};

/// Fits a frame's axis to the range that starts at the unit coordinate `start`.
FittedAxis fitAxis(double origin, double length, double start, double extent)
{
    length = std::abs(length);
    const double thickness = flatFrameThickness / length;
    // A length so small that the new thickness has no measure in it is as flat as none.
    if (!std::isfinite(thickness))
        return {origin - flatFrameThickness / 2, flatFrameThickness, {0, std::nullopt}};
    if (extent * length >= negligibleLength)
        return {origin + start * length, extent * length, {start, extent}};
    start += (extent - thickness) / 2;
    return {origin + start * length, flatFrameThickness, {start, thickness}};
}

/// The nearest anchor before (`step` -1) or after (+1) the one at `index` that lies somewhere else.
std::optional<std::size_t> distinctNeighbour(const Outline &outline, bool closed, std::size_t index, int step)
{
    const auto count = std::ssize(outline);
    for (std::ptrdiff_t offset = 1; offset < count; ++offset) {
        const auto unwrapped = std::ptrdiff_t(index) + step * offset;
        if (!closed && (unwrapped < 0 || unwrapped >= count))
            break;
        const auto other = std::size_t((unwrapped + count) % count);
        if (distance(outline[other].point, outline[index].point) >= negligibleLength)
            return other;
    }
    return std::nullopt;
}

/// The unit vector to the left of an edge, as seen on screen when travelling along it.
QPointF leftNormal(QPointF from, QPointF to)
{
    const QPointF direction = normalized(to - from);
    return {direction.y(), -direction.x()};
}

/// Past this reach of a mitre, in units of the distance by which the edges move, a corner is bevelled instead, as the
/// joins of a stroke are: a sharper corner would send its mitre far beyond the far side of a thin spike.
constexpr double mitreLimit = 10;

/// Whether the edges with these normals meet at a corner too sharp for a mitre.
bool isBevelled(QPointF incomingNormal, QPointF outgoingNormal)
{
    // The mitre reaches sqrt(2 / (1 + cos)) times the distance, where cos is that of the angle between the normals.
    return 1 + QPointF::dotProduct(incomingNormal, outgoingNormal) < 2 / (mitreLimit * mitreLimit);
}

/// From a corner to the point that is one unit to the left of both its edges.
QPointF mitre(QPointF incomingNormal, QPointF outgoingNormal)
{
    return (incomingNormal + outgoingNormal) / (1 + QPointF::dotProduct(incomingNormal, outgoingNormal));
}

/// The way from a corner into the left of both its edges, halfway between them.
QPointF leftBisector(QPointF previous, QPointF anchor, QPointF next)
{
    const QPointF sum = leftNormal(previous, anchor) + leftNormal(anchor, next);
    // Where the outline doubles back exactly, both sides of the corner lie along the edge.
    return QPointF::dotProduct(sum, sum) > 0 ? normalized(sum) : normalized(previous - anchor);
}

/// Where the winding count stops splitting a curve: at a control box this small in both directions, or this deep.
constexpr double tinyCurveExtent = 0.001;
constexpr int deepestCurveSplit = 32;
/// Beyond this magnitude the sum of two coordinates may overflow.
constexpr double leastHalvable = 1e307;

/// A piece of a path as the winding count sees it: a line (its first two points) or a cubic curve, and the band of
/// heights [low, high) in which a level ray through a point may cross it.
struct WindingSegment
{
    std::array<QPointF, 4> points;
    bool curve = false;
    double low = 0;
    double high = 0;
};

/// The lowest and highest of four values, each taken only where it is beyond the ones before.
std::pair<double, double> extremes(double first, double second, double third, double fourth)
{
    double least = first, most = first;
    for (const double value : {second, third, fourth}) {
        if (value < least)
            least = value;
        else if (value > most)
            most = value;
    }
    return {least, most};
}

/// The two halves of a curve at half its parameter.
std::pair<std::array<QPointF, 4>, std::array<QPointF, 4>> halves(const std::array<QPointF, 4> &curve)
{
    const auto middle = [](QPointF a, QPointF b) { return (a + b) * .5; };
    const QPointF m01 = middle(curve[0], curve[1]), m12 = middle(curve[1], curve[2]), m23 = middle(curve[2], curve[3]);
    const QPointF m012 = middle(m01, m12), m123 = middle(m12, m23);
    const QPointF half = middle(m012, m123);
    return {{curve[0], m01, m012, half}, {half, m123, m23, curve[3]}};
}

/// Whether a curve's piece is small enough for the winding count to stop splitting it.
bool isTinyCurve(double left, double right, double top, double bottom, int depth)
{
    return depth == deepestCurveSplit || (right - left < tinyCurveExtent && bottom - top < tinyCurveExtent);
}

/// The crossings of a curve with the ray to the left of `point`, counted by direction.
int curveWinding(const std::array<QPointF, 4> &curve, QPointF point, int depth = 0)
{
    const auto [left, right] = extremes(curve[0].x(), curve[1].x(), curve[2].x(), curve[3].x());
    const auto [top, bottom] = extremes(curve[0].y(), curve[1].y(), curve[2].y(), curve[3].y());
    // The band is [top, top + height): the far edge exactly as a rectangle of that box gives it.
    if (!(point.y() >= top && point.y() < top + (bottom - top)))
        return 0;
    // Every piece that splitting makes starts at or right of the box's left side, so none of them counts. (Halving
    // sums of coordinates this far from overflowing keeps them within the box.)
    if (point.x() < left && left > -leastHalvable)
        return 0;
    if (isTinyCurve(left, right, top, bottom, depth)) {
        // Small enough for its start to stand for where it crosses.
        if (curve[0].x() <= point.x())
            return curve[3].y() > curve[0].y() ? 1 : -1;
        return 0;
    }
    const auto [first, second] = halves(curve);
    return curveWinding(first, point, depth + 1) + curveWinding(second, point, depth + 1);
}

/// The crossing of a line with the ray to the left of `point`, counted by direction. Level lines never cross.
int lineWinding(QPointF from, QPointF to, QPointF point)
{
    int direction = 1;
    if (qFuzzyCompare(from.y(), to.y()))
        return 0;
    if (to.y() < from.y()) {
        std::swap(from, to);
        direction = -1;
    }
    if (!(point.y() >= from.y() && point.y() < to.y()))
        return 0;
    const double x = from.x() + ((to.x() - from.x()) / (to.y() - from.y())) * (point.y() - from.y());
    return x <= point.x() ? direction : 0;
}

/// The path's lines and curves, each open subpath closed by a line, in order of the bottom of their bands. Pieces that
/// no ray can cross (level lines, or a band that is not a number) are left out.
std::vector<WindingSegment> windingSegments(const QPainterPath &path)
{
    std::vector<WindingSegment> segments;
    const auto addLine = [&segments](QPointF from, QPointF to) {
        if (!qFuzzyCompare(from.y(), to.y()))
            segments.push_back({{from, to}, false, std::min(from.y(), to.y()), std::max(from.y(), to.y())});
    };
    QPointF last, start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                addLine(last, start);
            start = last = element;
            break;
        case QPainterPath::LineToElement:
            addLine(last, element);
            last = element;
            break;
        case QPainterPath::CurveToElement: {
            const std::array<QPointF, 4> curve{last, element, path.elementAt(i + 1), path.elementAt(i + 2)};
            i += 2;
            const auto [top, bottom] = extremes(curve[0].y(), curve[1].y(), curve[2].y(), curve[3].y());
            segments.push_back({curve, true, top, top + (bottom - top)});
            last = curve[3];
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (last != start)
        addLine(last, start);
    std::erase_if(segments,
                  [](const WindingSegment &segment) { return std::isnan(segment.low) || std::isnan(segment.high); });
    std::ranges::sort(segments, {}, &WindingSegment::low);
    return segments;
}

/// Whether a point of this winding count lies inside the path by its fill rule.
bool holds(const QPainterPath &path, int winding)
{
    return path.fillRule() == Qt::WindingFill ? winding != 0 : winding % 2 != 0;
}

/// containsEach() by one sweep upward through the points, keeping the pieces whose band holds the current height. Any
/// coordinate will do, but on a path whose pieces each span most of its height, every point visits most pieces.
std::vector<bool> sweptContainment(const QPainterPath &path, std::span<const QPointF> points)
{
    std::vector<bool> inside(points.size(), false);
    const QRectF reach = path.controlPointRect();
    std::vector<std::size_t> order;
    order.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // No ray at a height that is not a number crosses anything.
        if (reach.contains(points[i]) && !std::isnan(points[i].y()))
            order.push_back(i);
    }
    std::ranges::sort(order, {}, [&points](std::size_t i) { return points[i].y(); });

    const std::vector<WindingSegment> segments = windingSegments(path);
    std::vector<const WindingSegment *> level;
    auto pending = segments.begin();
    for (const std::size_t i : order) {
        const QPointF point = points[i];
        for (; pending != segments.end() && pending->low <= point.y(); ++pending)
            level.push_back(&*pending);
        std::erase_if(level, [&point](const WindingSegment *segment) { return !(point.y() < segment->high); });
        int winding = 0;
        for (const WindingSegment *segment : level) {
            winding += segment->curve ? curveWinding(segment->points, point)
                                      : lineWinding(segment->points[0], segment->points[1], point);
        }
        inside[i] = holds(path, winding);
    }
    return inside;
}

/// Beyond these magnitudes of coordinate the grid's arithmetic has no room to spare, and the sweep decides.
constexpr double largestGridded = 1e100;
constexpr double smallestGridded = 1e-100;
/// How much further than its reach a piece of the path is placed on the grid, relative to the largest coordinate, so
/// that rounding never puts a point beside a piece that it lies over.
constexpr double gridSlack = 1e-9;
/// The most cells along either axis of the grid.
constexpr double mostGridCells = 1 << 16;
/// What counting one piece for a point costs, and what summing one column of a row costs, against placing a piece in
/// one row of the grid.
constexpr double pieceCountCost = 10;
constexpr double columnSumCost = 0.1;

/// Whether every coordinate of the path is a number within the magnitudes that the grid works with.
bool isGriddable(const QPainterPath &path)
{
    double magnitude = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &element = path.elementAt(i);
        const double largest = std::max(std::abs(element.x), std::abs(element.y));
        if (!(largest <= largestGridded))
            return false;
        magnitude = std::max(magnitude, largest);
    }
    return magnitude >= smallestGridded;
}

/// A piece of the path that a level line in its band [low, high) crosses once, left of a point or not: a line, or a
/// piece of a curve as the winding count splits it, either tiny or monotonic in height with every band inside it
/// ending exactly at its piece's far end. So a point right of the piece's reach counts its weight throughout the band.
struct CrossingPiece
{
    std::array<QPointF, 4> points;
    bool curve = false;
    int depth = 0;
    int weight = 0;
    double low = 0;
    double high = 0;
    double left = 0;
    double right = 0;
};

/// Whether every band that splitting a monotonic curve within the heights [top, bottom] makes ends exactly where its
/// piece does: a difference of two heights of one sign is exact where neither is more than twice the other.
bool bandsEndExactly(double top, double bottom)
{
    return top == bottom || (top > 0 && bottom <= 2 * top) || (bottom < 0 && top >= 2 * bottom);
}

/// Splits a curve as the winding count does, into crossing pieces each no wider or no taller than `largest` unless
/// tiny, so that a piece's box reaches few cells that the piece itself does not. Each piece keeps the bands of the
/// curves that it was split from, as the count meets them on its way down.
void addCurvePieces(const std::array<QPointF, 4> &curve, QSizeF largest, std::vector<CrossingPiece> &pieces)
{
    struct Part
    {
        std::array<QPointF, 4> points;
        int depth;
        double low;
        double high;
    };
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    std::vector<Part> pending{{curve, 0, -unbounded, unbounded}};
    while (!pending.empty()) {
        const Part part = pending.back();
        pending.pop_back();
        const std::array<QPointF, 4> &p = part.points;
        const auto [left, right] = extremes(p[0].x(), p[1].x(), p[2].x(), p[3].x());
        const auto [top, bottom] = extremes(p[0].y(), p[1].y(), p[2].y(), p[3].y());
        const double low = std::max(part.low, top), high = std::min(part.high, top + (bottom - top));
        if (!(low < high))
            continue;
        const bool rising = p[0].y() <= p[1].y() && p[1].y() <= p[2].y() && p[2].y() <= p[3].y();
        const bool falling = p[0].y() >= p[1].y() && p[1].y() >= p[2].y() && p[2].y() >= p[3].y();
        if (isTinyCurve(left, right, top, bottom, part.depth)
            || ((rising || falling) && bandsEndExactly(top, bottom)
                && (right - left <= largest.width() || bottom - top <= largest.height()))) {
            pieces.push_back({p, true, part.depth, p[3].y() > p[0].y() ? 1 : -1, low, high, left, right});
            continue;
        }
        const auto [first, second] = halves(p);
        pending.push_back({second, part.depth + 1, low, high});
        pending.push_back({first, part.depth + 1, low, high});
    }
}

/// The crossings of a piece with the ray to the left of `point`, counted by direction, exactly as the whole path's
/// count finds them.
int pieceWinding(const CrossingPiece &piece, QPointF point)
{
    if (!piece.curve)
        return lineWinding(piece.points[0], piece.points[1], point);
    return point.y() >= piece.low && point.y() < piece.high ? curveWinding(piece.points, point, piece.depth) : 0;
}

/// Cells of one size along an axis.
struct GridAxis
{
    double origin = 0;
    double extent = 0;
    int count = 1;

    /// Never decreases as `value` grows.
    int cellAt(double value) const
    {
        if (count == 1)
            return 0;
        return int(std::clamp(std::floor((value - origin) / extent * count), 0.0, double(count - 1)));
    }
    double cellStart(int cell) const { return origin + extent * cell / count; }
};

/// A running sum of counts over the columns of a row, read up to a column.
class ColumnSums
{
public:
    explicit ColumnSums(int columns)
        : m_tree(std::size_t(columns) + 1, 0)
    {}
    void add(int column, int count)
    {
        for (std::size_t i = std::size_t(column) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += count;
    }
    int upTo(int column) const
    {
        int sum = 0;
        for (std::size_t i = std::size_t(column) + 1; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

private:
    std::vector<int> m_tree;
};

/// The numbers of columns and of rows of a grid over `reach` for which placing the segments in rows, counting the
/// pieces of each point's cell and summing the columns of each row that holds points cost least, where a segment
/// reaches about one cell more than its extent along each axis.
std::pair<int, int> gridShape(const std::vector<WindingSegment> &segments, const QRectF &reach, double points)
{
    // The segments' extents, in units of the box.
    double widths = 0, heights = 0;
    for (const WindingSegment &segment : segments) {
        const std::array<QPointF, 4> &p = segment.points;
        const auto [left, right] = segment.curve ? extremes(p[0].x(), p[1].x(), p[2].x(), p[3].x())
                                                 : extremes(p[0].x(), p[1].x(), p[1].x(), p[1].x());
        widths += right - left;
        heights += segment.high - segment.low;
    }
    const double count = double(segments.size());
    const double across = reach.width() > 0 ? widths / reach.width() : 0;
    const double down = reach.height() > 0 ? heights / reach.height() : 0;
    double least = std::numeric_limits<double>::infinity();
    std::pair<int, int> best{1, 1};
    for (double rows = 1; rows <= (reach.height() > 0 ? mostGridCells : 1); rows *= 2) {
        const double placed = count + down * rows, summedRows = std::min(rows, points);
        const double columns =
            reach.width() > 0 ? std::clamp(
                std::round(std::sqrt(pieceCountCost * points * placed / (rows * columnSumCost * summedRows))), 1.0,
                mostGridCells)
                              : 1;
        const double cost = placed + pieceCountCost * points * (placed + across * columns) / (rows * columns)
                            + columnSumCost * summedRows * columns;
        if (cost < least) {
            least = cost;
            best = {int(columns), int(rows)};
        }
    }
    return best;
}

/// containsEach() on a grid over the path's box, of cells shaped to the path's segments. A point counts exactly the
/// pieces that reach its cell, and takes the rest of its row from sums: a piece wholly left of the point's column
/// counts its weight wherever its band holds the point's height, one wholly right of it nothing. So the work follows
/// the length of the path measured in cells, and not the number of pieces that a level line crosses.
std::vector<bool> griddedContainment(const QPainterPath &path, std::span<const QPointF> points)
{
    std::vector<bool> inside(points.size(), false);
    const std::vector<WindingSegment> segments = windingSegments(path);
    if (segments.empty())
        return inside;
    const QRectF reach = path.controlPointRect();
    const double magnitude =
        std::max({std::abs(reach.left()), std::abs(reach.right()), std::abs(reach.top()), std::abs(reach.bottom())});
    const double slack = gridSlack * magnitude;

    // The points that the path's box holds. No ray at a height that is not a number crosses anything, nor does
    // anything lie left of a point whose place along the ray is not a number (though the box holds that point).
    std::vector<bool> held(points.size(), false);
    double heldCount = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        held[i] = reach.contains(points[i]) && !std::isnan(points[i].y()) && !std::isnan(points[i].x());
        heldCount += held[i];
    }
    if (heldCount == 0)
        return inside;
    GridAxis columns{reach.left(), reach.width()}, rows{reach.top(), reach.height()};
    std::tie(columns.count, rows.count) = gridShape(segments, reach, heldCount);

    // Row by row.
    std::vector<int> rowOfPoint(points.size(), -1);
    std::vector<std::size_t> pointStart(std::size_t(rows.count) + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (held[i]) {
            rowOfPoint[i] = rows.cellAt(points[i].y());
            ++pointStart[std::size_t(rowOfPoint[i]) + 1];
        }
    }
    std::partial_sum(pointStart.begin(), pointStart.end(), pointStart.begin());
    std::vector<std::size_t> pointsByRow(pointStart.back());
    {
        std::vector<std::size_t> next(pointStart.begin(), pointStart.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (rowOfPoint[i] >= 0)
                pointsByRow[next[std::size_t(rowOfPoint[i])]++] = i;
        }
    }

    constexpr double unbounded = std::numeric_limits<double>::infinity();
    const QSizeF largest(columns.count > 1 ? 2 * reach.width() / columns.count : unbounded,
                         rows.count > 1 ? 2 * reach.height() / rows.count : unbounded);
    std::vector<CrossingPiece> pieces;
    pieces.reserve(segments.size());
    for (const WindingSegment &segment : segments) {
        if (segment.curve) {
            addCurvePieces(segment.points, largest, pieces);
        } else {
            const int weight = segment.points[1].y() < segment.points[0].y() ? -1 : 1;
            pieces.push_back({segment.points, false, 0, weight, segment.low, segment.high});
        }
    }

    // The columns that each piece reaches in each row that holds a point.
    const auto forEachRow = [&](const CrossingPiece &piece, auto &&visit) {
        const int lastRow = rows.cellAt(piece.high + slack);
        for (int row = rows.cellAt(piece.low - slack); row <= lastRow; ++row) {
            if (pointStart[std::size_t(row)] == pointStart[std::size_t(row) + 1])
                continue;
            double left = piece.left, right = piece.right;
            if (!piece.curve) {
                // A line crosses every column between the heights where it enters and leaves the row.
                const QPointF a = piece.points[0], b = piece.points[1];
                const auto xAt = [&a, &b](double y) {
                    return a.x() + (b.x() - a.x()) * std::clamp((y - a.y()) / (b.y() - a.y()), 0.0, 1.0);
                };
                const double enter = xAt(rows.cellStart(row) - slack), leave = xAt(rows.cellStart(row + 1) + slack);
                left = std::min(enter, leave);
                right = std::max(enter, leave);
            }
            visit(row, columns.cellAt(left - slack), columns.cellAt(right + slack));
        }
    };
    struct RowReach
    {
        std::uint32_t piece;
        int first;
        int last;
    };
    std::vector<std::size_t> reachStart(std::size_t(rows.count) + 1, 0);
    for (const CrossingPiece &piece : pieces)
        forEachRow(piece, [&reachStart](int row, int, int) { ++reachStart[std::size_t(row) + 1]; });
    std::partial_sum(reachStart.begin(), reachStart.end(), reachStart.begin());
    std::vector<RowReach> reaches(reachStart.back());
    {
        std::vector<std::size_t> next(reachStart.begin(), reachStart.end() - 1);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            forEachRow(pieces[k], [&](int row, int first, int last) {
                reaches[next[std::size_t(row)]++] = {std::uint32_t(k), first, last};
            });
        }
    }

    struct PointInRow
    {
        int column;
        std::size_t index;
    };
    struct BandEnd
    {
        double height;
        int weight;
        int column;
    };
    std::vector<int> winding(points.size(), 0);
    std::vector<PointInRow> byColumn;
    std::vector<int> fromLeft;
    std::vector<BandEnd> bandEnds;
    for (std::size_t row = 0; row < std::size_t(rows.count); ++row) {
        if (pointStart[row] == pointStart[row + 1])
            continue;
        byColumn.clear();
        double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
        for (std::size_t k = pointStart[row]; k < pointStart[row + 1]; ++k) {
            const std::size_t i = pointsByRow[k];
            byColumn.push_back({columns.cellAt(points[i].x()), i});
            lowest = std::min(lowest, points[i].y());
            highest = std::max(highest, points[i].y());
        }
        std::ranges::sort(byColumn, {}, &PointInRow::column);
        // What the pieces wholly left of a column add there, where their bands hold every point of the row.
        fromLeft.assign(std::size_t(columns.count), 0);
        bandEnds.clear();
        for (std::size_t k = reachStart[row]; k < reachStart[row + 1]; ++k) {
            const RowReach &rowReach = reaches[k];
            const CrossingPiece &piece = pieces[rowReach.piece];
            for (auto it = std::ranges::lower_bound(byColumn, rowReach.first, {}, &PointInRow::column);
                 it != byColumn.end() && it->column <= rowReach.last; ++it) {
                winding[it->index] += pieceWinding(piece, points[it->index]);
            }
            if (rowReach.last + 1 >= columns.count)
                continue;
            if (piece.low <= lowest && piece.high > highest) {
                fromLeft[std::size_t(rowReach.last) + 1] += piece.weight;
            } else if (piece.low <= highest && piece.high > lowest) {
                bandEnds.push_back({piece.low, piece.weight, rowReach.last + 1});
                bandEnds.push_back({piece.high, -piece.weight, rowReach.last + 1});
            }
        }
        std::partial_sum(fromLeft.begin(), fromLeft.end(), fromLeft.begin());
        for (const PointInRow &point : byColumn)
            winding[point.index] += fromLeft[std::size_t(point.column)];
        if (bandEnds.empty())
            continue;
        // Upward through the row, the bands of pieces left of a point that begin or end among the row's points.
        std::ranges::sort(bandEnds, {}, &BandEnd::height);
        std::ranges::sort(byColumn, {}, [&points](const PointInRow &point) { return points[point.index].y(); });
        ColumnSums sums(columns.count);
        auto end = bandEnds.begin();
        for (const PointInRow &point : byColumn) {
            for (; end != bandEnds.end() && end->height <= points[point.index].y(); ++end)
                sums.add(end->column, end->weight);
            winding[point.index] += sums.upTo(point.column);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        inside[i] = rowOfPoint[i] >= 0 && holds(path, winding[i]);
    return inside;
}
} // namespace

std::vector<bool> containsEach(const QPainterPath &path, std::span<const QPointF> points)
{
    if (path.isEmpty())
        return std::vector<bool>(points.size(), false);
    if (isGriddable(path))
        return griddedContainment(path, points);
    return sweptContainment(path, points);
}

QPointF fromUnit(QPointF point, const QRectF &frame)
{
    return {frame.x() + point.x() * std::abs(frame.width()), frame.y() + point.y() * std::abs(frame.height())};
}

BezierGeometry fromUnit(const BezierGeometry &geometry, const QRectF &frame)
{
    return {fromUnit(geometry.point, frame), fromUnit(geometry.q0, frame), fromUnit(geometry.q1, frame)};
}

bool reachesOnCanvas(const Outline &outline, const QRectF &frame)
{
    return isReachable(frame) && std::ranges::all_of(outline, [&](const BezierGeometry &geometry) {
               const BezierGeometry onCanvas = fromUnit(geometry, frame);
               return isFinite(onCanvas.point) && isFinite(onCanvas.q0) && isFinite(onCanvas.q1);
           });
}

QPointF toUnit(QPointF point, const QRectF &frame)
{
    const QRectF usable = Refit::widened(frame).frame;
    return {(point.x() - usable.x()) / usable.width(), (point.y() - usable.y()) / usable.height()};
}

QPointF centreOf(const QRectF &frame)
{
    return fromUnit(QPointF(0.5, 0.5), frame);
}

QPainterPath painterPath(const Outline &outline, bool closed)
{
    QPainterPath path = windingPath();
    const auto addSegment = [&path](const BezierGeometry &from, const BezierGeometry &to) {
        // Lines are much cheaper than curves to fill, stroke and hit.
        if (exactlyEqual(from.q1, from.point) && exactlyEqual(to.q0, to.point))
            path.lineTo(to.point);
        else
            path.cubicTo(from.q1, to.q0, to.point);
    };
    path.moveTo(outline.front().point);
    for (std::size_t i = 1; i < outline.size(); ++i)
        addSegment(outline[i - 1], outline[i]);
    if (closed) {
        addSegment(outline.back(), outline.front());
        path.closeSubpath();
    }
    return path;
}

Outline inset(const Outline &outline, bool closed, double inset)
{
    const QPainterPath plain = painterPath(outline, closed);
    const auto anchor = [&outline](std::size_t index) { return outline[index].point; };

    struct Corner
    {
        std::optional<std::size_t> previous;
        std::optional<std::size_t> next;
        QPointF incomingNormal = {};
        QPointF outgoingNormal = {};
        double side = 1; ///< -1 where the inside is on the right.
    };
    std::vector<Corner> corners;
    corners.reserve(outline.size());
    std::vector<QPointF> probes;
    std::vector<std::size_t> probed;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Corner corner{distinctNeighbour(outline, closed, i, -1), distinctNeighbour(outline, closed, i, +1)};
        if (corner.previous)
            corner.incomingNormal = leftNormal(anchor(*corner.previous), anchor(i));
        if (corner.next)
            corner.outgoingNormal = leftNormal(anchor(i), anchor(*corner.next));
        if (corner.previous && corner.next) {
            // Close enough to the corner to lie between its edges however sharp it is, and nowhere near the others.
            const double reach =
                probeRatio
                * std::min(distance(anchor(*corner.previous), anchor(i)), distance(anchor(i), anchor(*corner.next)));
            probes.push_back(anchor(i)
                             - leftBisector(anchor(*corner.previous), anchor(i), anchor(*corner.next)) * reach);
            probed.push_back(i);
        }
        corners.push_back(corner);
    }
    // All corners at once: one at a time, each would walk the whole outline.
    const std::vector<bool> inside = containsEach(plain, probes);
    for (std::size_t k = 0; k < probed.size(); ++k)
        corners[probed[k]].side = inside[k] ? -1 : 1;

    Outline result;
    result.reserve(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Corner &corner = corners[i];
        const BezierGeometry &geometry = outline[i];
        if (!corner.previous || !corner.next) {
            // An open end has no inside of its own. It goes the way of its neighbour, which keeps their edge parallel.
            const std::size_t leader = corner.previous.value_or(corner.next.value_or(i));
            result.push_back(
                geometry.translated((corner.incomingNormal + corner.outgoingNormal) * (corners[leader].side * inset)));
            continue;
        }
        const double leftward = corner.side * inset;
        if (!isBevelled(corner.incomingNormal, corner.outgoingNormal)) {
            result.push_back(geometry.translated(mitre(corner.incomingNormal, corner.outgoingNormal) * leftward));
            continue;
        }
        // Each edge keeps its own end, and a straight line joins the two.
        BezierGeometry arrival = geometry.translated(corner.incomingNormal * leftward);
        arrival.q1 = arrival.point;
        BezierGeometry departure = geometry.translated(corner.outgoingNormal * leftward);
        departure.q0 = departure.point;
        result.push_back(arrival);
        result.push_back(departure);
    }
    return result;
}

BezierGeometry smoothed(QPointF previous, QPointF anchor, QPointF next)
{
    const QPointF tangent = normalized(next - previous) * smoothHandleRatio;
    return {anchor, anchor - tangent * distance(anchor, previous), anchor + tangent * distance(next, anchor)};
}

QPointF segmentMiddle(const BezierGeometry &leading, const BezierGeometry &trailing)
{
    return (leading.point + 3 * leading.q1 + 3 * trailing.q0 + trailing.point) * 0.125;
}

bool isFitted(const Outline &outline, bool closed, const QRectF &frame)
{
    return outline.size() >= 2 && nearlyEqual(Refit::toOutline(outline, closed, frame).frame, frame, negligibleLength);
}

Refit Refit::toBox(const QRectF &unitBox, const QRectF &frame)
{
    const FittedAxis x = fitAxis(frame.x(), frame.width(), unitBox.x(), unitBox.width());
    const FittedAxis y = fitAxis(frame.y(), frame.height(), unitBox.y(), unitBox.height());
    return {{x.origin, y.origin, x.length, y.length}, x.axis, y.axis};
}

Refit Refit::toOutline(const Outline &outline, bool closed, const QRectF &frame)
{
    if (outline.size() < 2 || frame.isNull())
        return {frame};
    // Measured in unit coordinates, a frame that fits already comes out unchanged to the last bit.
    const Refit refit = toBox(tightBoundingRect(painterPath(outline, closed)), frame);
    Outline fitted;
    fitted.reserve(outline.size());
    for (const BezierGeometry &geometry : outline)
        fitted.push_back(refit.map(geometry));
    return reachesOnCanvas(fitted, refit.frame) ? refit : Refit{frame};
}

Refit Refit::widened(const QRectF &frame)
{
    return toBox({0, 0, 1, 1}, frame);
}

} // namespace qz
