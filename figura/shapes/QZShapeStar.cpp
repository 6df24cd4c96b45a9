/*
 * Makes a star from a number of tips and an inner radius. The popover changes the first and the
 * handle the second; both report whether the stored value changed, and points() then reads the two
 * together.
 */
#include <figura/shapes/QZShapeStar.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>

namespace qz {

namespace {
const QString tipsKey = QStringLiteral("point");
}

QZBezierPointList QZShapeStar::points(const QRectF &)
{
    // Tips and inner corners alternate, so 5 tips take 10 points, with the tips at the even
    // indexes.
    return radialPoints(2 * numberOfPoints, innerRadius);
}

QList<QPointF> QZShapeStar::controlPointLocations(const QZBezierPointList &pathPoints) const
{
    if (pathPoints.size() < 2)
        return {};
    // Index 1 is the first inner corner, just clockwise of the top tip.
    return {pathPoints[1]->point()};
}

std::optional<QString> QZShapeStar::popoverTextForControlPointChange(int index) const
{
    if (index != 0)
        return std::nullopt;
    return percentText(u"Radius", innerRadius * 100);
}

QList<EaselElementParameter> QZShapeStar::popoverParameters() const
{
    return {countParameter(tipsKey, QStringLiteral("Points"), numberOfPoints)};
}

bool QZShapeStar::popoverParameterChanged(const EaselElementParameter &parameter)
{
    return applyCount(parameter, tipsKey, numberOfPoints);
}

bool QZShapeStar::updateParameters(QPointF location, int index)
{
    // A handle dragged to a point that is not finite leaves the shape as it is.
    if (index != 0 || !isFinite(location))
        return false;
    // A tip is 0.5 from the centre, hence the doubling: a drag to (0.5, 0.325) gives 0.35. Only
    // the distance counts, not the direction, and the cap keeps inner corners from passing the
    // tips.
    const double radius = std::min(2 * distance(location, {0.5, 0.5}), 1.0);
    return std::exchange(innerRadius, radius) != radius;
}

QStringList QZShapeStar::observablePropertyKeys() const
{
    return {QStringLiteral("innerRadius"), QStringLiteral("numberOfPoints")};
}

} // namespace qz
