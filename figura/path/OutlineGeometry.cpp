#include <figura/path/OutlineGeometry.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>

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

} // namespace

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
            const QPointF probe =
                anchor(i) - leftBisector(anchor(*corner.previous), anchor(i), anchor(*corner.next)) * reach;
            corner.side = plain.contains(probe) ? -1 : 1;
        }
        corners.push_back(corner);
    }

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
