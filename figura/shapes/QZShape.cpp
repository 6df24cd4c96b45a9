/*
 * Supplies the defaults for a closed shape with fixed points, no handles and no popover
 * parameters, so a generator overrides just what it supports.
 */
#include <figura/shapes/QZShape.h>

namespace qz {

QZShape::~QZShape() = default;

bool QZShape::isClosed() const
{
    return true;
}

std::optional<QString> QZShape::popoverText(const QRectF &, const QString &) const
{
    return std::nullopt;
}

// A shape whose outline follows the frame's proportions has to override this together with
// dependsOnProportions() and adoptFrame(); with this default it never asks for new points after a
// resize.
bool QZShapeExtended::needToUpdatePointsForBoundsChange(const QRectF &) const
{
    return false;
}

void QZShapeExtended::adoptFrame(const QRectF &) {}

bool QZShapeExtended::dependsOnProportions() const
{
    return false;
}

QList<QPointF> QZShapeExtended::controlPointLocations(const QZBezierPointList &) const
{
    return {};
}

std::optional<QString> QZShapeExtended::popoverTextForControlPointChange(int) const
{
    return std::nullopt;
}

QList<EaselElementParameter> QZShapeExtended::popoverParameters() const
{
    return {};
}

bool QZShapeExtended::popoverParameterChanged(const EaselElementParameter &)
{
    return false;
}

bool QZShapeExtended::updateParameters(QPointF, int)
{
    return false;
}

QStringList QZShapeExtended::observablePropertyKeys() const
{
    return {};
}

} // namespace qz
