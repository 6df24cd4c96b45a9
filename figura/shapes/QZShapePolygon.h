#pragma once

#include <figura/shapes/CatalogueShape.h>

namespace qz {

/// A regular polygon within the ellipse that the frame holds, with a corner at the top.
class QZShapePolygon : public CatalogueShape<QZShapePolygon, QZShapeType::polygon, QZShapeExtended>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
    std::optional<QString> popoverText(const QRectF &frame, const QString &unitLabel) const override;

    QList<EaselElementParameter> popoverParameters() const override;
    bool popoverParameterChanged(const EaselElementParameter &parameter) override;

    int numberOfSides = 5;
};

} // namespace qz
