/*
 * Makes a rectangle whose corner arcs stay circular on screen although its points are in unit
 * coordinates. To do so it divides the radius differently for x and y, by the frame's width over
 * height. That ratio is remembered from the last usable frame: it tells whether a resize calls for
 * new points, and it turns a dragged handle back into a roundness.
 */
#include <figura/shapes/QZShapeRoundedRectangle.h>

#include <cmath>

namespace qz {

void QZShapeRoundedRectangle::setRoundness(double roundness)
{
    // A value that is not finite is left unstored, as is a handle dragged to a point that is not.
    if (!std::isfinite(roundness))
        return;
    m_roundness = roundness > 0 ? std::min(roundness, 0.5) : 0.0;
}

namespace {

/// None for a frame without width or without height.
std::optional<double> ratioOf(const QRectF &frame)
{
    if (frame.width() == 0 || frame.height() == 0 || !isFinite(frame.size()))
        return std::nullopt;
    return std::abs(frame.width() / frame.height());
}

} // namespace

QZBezierPointList QZShapeRoundedRectangle::points(const QRectF &frame)
{
    const std::optional<double> ratio = ratioOf(frame);
    if (!ratio)
        return {};
    // Stored only for a usable frame, so a collapsed one leaves the previous ratio in place.
    m_recentRatio = ratio;

    // How far the arcs reach from the frame's corners, and how far their handles stay from them.
    const double rx = m_roundness / std::max(*ratio, 1.0);
    // For a 200 by 100 frame and a roundness of 0.2 the ratio is 2, so rx is 0.1 and ry is 0.2:
    // both are 20 canvas points.
    const double ry = m_roundness * std::min(*ratio, 1.0);
    const double kx = (1 - kappa) * rx;
    const double ky = (1 - kappa) * ry;

    const bool curved = m_roundness > 0;
    // The control point on the side of the straight edge stays on the anchor, which keeps that
    // edge straight; only the one towards the arc is moved out.
    const auto arcStart = [curved](QPointF anchor, QPointF handle) {
        return std::make_shared<QZBezierPoint>(BezierGeometry{anchor, anchor, handle}, curved);
    };
    const auto arcEnd = [curved](QPointF anchor, QPointF handle) {
        return std::make_shared<QZBezierPoint>(BezierGeometry{anchor, handle, anchor}, curved);
    };
    // The end of the top left arc has to come first, as controlPointLocations() takes the first
    // point for the handle. The arc that closes the outline runs from the last point to it.
    return {arcEnd({rx, 0}, {kx, 0}),           arcStart({1 - rx, 0}, {1 - kx, 0}), arcEnd({1, ry}, {1, ky}),
            arcStart({1, 1 - ry}, {1, 1 - ky}), arcEnd({1 - rx, 1}, {1 - kx, 1}),   arcStart({rx, 1}, {kx, 1}),
            arcEnd({0, 1 - ry}, {0, 1 - ky}),   arcStart({0, ry}, {0, ky})};
}

bool QZShapeRoundedRectangle::needToUpdatePointsForBoundsChange(const QRectF &frame) const
{
    // Scaling 200 by 100 to 400 by 200 keeps the ratio at 2 and so the points.
    return ratioOf(frame) != m_recentRatio;
}

void QZShapeRoundedRectangle::adoptFrame(const QRectF &frame)
{
    m_recentRatio = ratioOf(frame);
}

std::optional<QString> QZShapeRoundedRectangle::popoverText(const QRectF &frame, const QString &unitLabel) const
{
    return equalSidesText(u"Square", frame, unitLabel);
}

QList<QPointF> QZShapeRoundedRectangle::controlPointLocations(const QZBezierPointList &pathPoints) const
{
    if (pathPoints.isEmpty())
        return {};
    return {pathPoints.first()->point()};
}

std::optional<QString> QZShapeRoundedRectangle::popoverTextForControlPointChange(int index) const
{
    if (index != 0)
        return std::nullopt;
    // The largest roundness, 0.5, reads as 100%, and 0.2 as 40%.
    return percentText(u"Roundness", m_roundness * 200);
}

bool QZShapeRoundedRectangle::updateParameters(QPointF location, int index)
{
    if (index != 0)
        return false;
    const double before = m_roundness;
    // Inverts the rx of points(): at a ratio of 2, a drag to x = 0.15 gives a roundness of 0.3.
    // The y coordinate plays no part.
    setRoundness(location.x() * std::max(m_recentRatio.value_or(1.0), 1.0));
    return m_roundness != before;
}

} // namespace qz
