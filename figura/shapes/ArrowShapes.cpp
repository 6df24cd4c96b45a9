/*
 * Builds the two arrow outlines from one draggable corner: a drag clamps and stores it, and
 * points() then derives the other vertices by mirroring.
 */
#include <figura/shapes/ArrowShapes.h>
#include <platform/Rect.h>

namespace qz {

QList<QPointF> ArrowShape::controlPointLocations(const QZBezierPointList &) const
{
    return {corner};
}

bool ArrowShape::updateParameters(QPointF location, int index)
{
    // A handle dragged to a point that is not finite leaves the shape as it is.
    if (index != 0 || !isFinite(location))
        return false;
    // A drag to (0.3, 0.7) is stored as (0.3, 0.5) by the right arrow and as (0.5, 0.5) by the
    // double one, whose heads would otherwise overlap.
    const QPointF limited(std::clamp(location.x(), leftmostCorner(), 1.0), std::clamp(location.y(), 0.0, 0.5));
    return !exactlyEqual(std::exchange(corner, limited), limited);
}

QZBezierPointList QZShapeRightArrow::points(const QRectF &)
{
    const double x = corner.x();
    const double y = corner.y();
    return cornerPoints({{0, y}, {x, y}, {x, 0}, {1, 0.5}, {x, 1}, {x, 1 - y}, {0, 1 - y}});
}

QZBezierPointList QZShapeDoubleArrow::points(const QRectF &)
{
    // With x at 0.75 the left head's base lies at 0.25.
    const double x = corner.x();
    const double y = corner.y();
    return cornerPoints(
        {{0, 0.5}, {1 - x, 0}, {1 - x, y}, {x, y}, {x, 0}, {1, 0.5}, {x, 1}, {x, 1 - y}, {1 - x, 1 - y}, {1 - x, 1}});
}

} // namespace qz
