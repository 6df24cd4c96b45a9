#pragma once

#include <figura/shapes/CatalogueShape.h>

namespace qz {

/// A star within the ellipse that the frame holds, with a tip at the top. Its handle is the first inner corner.
class QZShapeStar : public CatalogueShape<QZShapeStar, QZShapeType::star, QZShapeExtended>
{
public:
    QZBezierPointList points(const QRectF &frame) override;

    QList<QPointF> controlPointLocations(const QZBezierPointList &pathPoints) const override;
    std::optional<QString> popoverTextForControlPointChange(int index) const override;
    QList<EaselElementParameter> popoverParameters() const override;
    bool popoverParameterChanged(const EaselElementParameter &parameter) override;
    bool updateParameters(QPointF location, int index) override;
    QStringList observablePropertyKeys() const override;

    /// The inner corners' distance from the centre, as a fraction of the tips'.
    double innerRadius = 0.35;
    int numberOfPoints = 5;
};

} // namespace qz
