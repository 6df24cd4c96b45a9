/*
 * Makes a regular polygon from one stored count, which the popover reads and changes.
 */
#include <figura/shapes/QZShapePolygon.h>

namespace qz {

namespace {
// Shared by the two popover methods, since a change is matched by this key.
const QString sidesKey = QStringLiteral("numberOfSides");
}

QZBezierPointList QZShapePolygon::points(const QRectF &)
{
    // Without an inner radius all corners lie equally far out, so odd counts work too.
    return radialPoints(numberOfSides);
}

std::optional<QString> QZShapePolygon::popoverText(const QRectF &frame, const QString &unitLabel) const
{
    return equalSidesText(u"Square", frame, unitLabel);
}

QList<EaselElementParameter> QZShapePolygon::popoverParameters() const
{
    return {countParameter(sidesKey, QStringLiteral("Sides"), numberOfSides)};
}

bool QZShapePolygon::popoverParameterChanged(const EaselElementParameter &parameter)
{
    return applyCount(parameter, sidesKey, numberOfSides);
}

} // namespace qz
