#include <figura/path/OutlineGeometry.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>
#include <array>
#include <cmath>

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
    if (depth == deepestCurveSplit || (right - left < tinyCurveExtent && bottom - top < tinyCurveExtent)) {
        // Small enough for its start to stand for where it crosses.
        if (curve[0].x() <= point.x())
            return curve[3].y() > curve[0].y() ? 1 : -1;
        return 0;
    }
    const auto middle = [](QPointF a, QPointF b) { return (a + b) * .5; };
    const QPointF m01 = middle(curve[0], curve[1]), m12 = middle(curve[1], curve[2]), m23 = middle(curve[2], curve[3]);
    const QPointF m012 = middle(m01, m12), m123 = middle(m12, m23);
    const QPointF half = middle(m012, m123);
    return curveWinding({curve[0], m01, m012, half}, point, depth + 1)
           + curveWinding({half, m123, m23, curve[3]}, point, depth + 1);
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

} // namespace

std::vector<bool> containsEach(const QPainterPath &path, std::span<const QPointF> points)
{
    std::vector<bool> inside(points.size(), false);
    if (path.isEmpty())
        return inside;
    const QRectF reach = path.controlPointRect();
    std::vector<std::size_t> order;
    order.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // No ray at a height that is not a number crosses anything.
        if (reach.contains(points[i]) && !std::isnan(points[i].y()))
            order.push_back(i);
    }
    std::ranges::sort(order, {}, [&points](std::size_t i) { return points[i].y(); });

    // Upward through the points, keeping the pieces whose band holds the current height.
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
        inside[i] = path.fillRule() == Qt::WindingFill ? winding != 0 : winding % 2 != 0;
    }
    return inside;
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
