#pragma once

#include <figura/shapes/CatalogueShape.h>

namespace qz {

/// An arrow whose one handle is the corner between the top of the shaft and the right head.
class ArrowShape : public QZShapeExtended
{
public:
    QList<QPointF> controlPointLocations(const QZBezierPointList &pathPoints) const override;
    bool updateParameters(QPointF location, int index) override;

    QPointF corner{0.75, 0.25};

private:
    /// How far to the left the handle goes.
    virtual double leftmostCorner() const = 0;
};

class QZShapeRightArrow : public CatalogueShape<QZShapeRightArrow, QZShapeType::rightArrow, ArrowShape>
{
public:
    QZBezierPointList points(const QRectF &frame) override;

private:
    double leftmostCorner() const override { return 0.0; }
};

/// The left head mirrors the right one.
class QZShapeDoubleArrow : public CatalogueShape<QZShapeDoubleArrow, QZShapeType::doubleArrow, ArrowShape>
{
public:
    QZBezierPointList points(const QRectF &frame) override;

private:
    double leftmostCorner() const override { return 0.5; }
};

} // namespace qz
