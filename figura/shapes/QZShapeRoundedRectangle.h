#pragma once

#include <figura/shapes/CatalogueShape.h>

namespace qz {

/// A rectangle whose corners stay circular whatever the frame's proportions. Its handle is the end of the first arc.
class QZShapeRoundedRectangle
    : public CatalogueShape<QZShapeRoundedRectangle, QZShapeType::roundedRectangle, QZShapeExtended>
{
public:
    /// The corners' radius as a fraction of the frame's shorter side, kept within 0 and 0.5.
    double roundness() const { return m_roundness; }
    void setRoundness(double roundness);

    /// None for a frame without width or without height.
    QZBezierPointList points(const QRectF &frame) override;
    std::optional<QString> popoverText(const QRectF &frame, const QString &unitLabel) const override;

    bool needToUpdatePointsForBoundsChange(const QRectF &frame) const override;
    void adoptFrame(const QRectF &frame) override;
    bool dependsOnProportions() const override { return true; }
    QList<QPointF> controlPointLocations(const QZBezierPointList &pathPoints) const override;
    std::optional<QString> popoverTextForControlPointChange(int index) const override;
    /// Measures `location` against the frame that the points were last made for.
    bool updateParameters(QPointF location, int index) override;

private:
    double m_roundness = 0.2;
    /// Width over height of the frame that the points were made for; none until there has been a frame.
    std::optional<double> m_recentRatio;
};

} // namespace qz
