#pragma once

#include <figura/shapes/CatalogueShape.h>

// The generators without parameters. Each makes the same points for every frame, clockwise on screen.

namespace qz {

class QZShapeRectangle : public CatalogueShape<QZShapeRectangle, QZShapeType::rectangle>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
    std::optional<QString> popoverText(const QRectF &frame, const QString &unitLabel) const override;
};

class QZShapeEllipse : public CatalogueShape<QZShapeEllipse, QZShapeType::ellipse>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
    std::optional<QString> popoverText(const QRectF &frame, const QString &unitLabel) const override;
};

class QZShapeRhombus : public CatalogueShape<QZShapeRhombus, QZShapeType::rhombus>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
};

/// The right angle is at the bottom left.
class QZShapeRightTriangle : public CatalogueShape<QZShapeRightTriangle, QZShapeType::rightTriangle>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
};

/// The apex is at the top.
class QZShapeIsoscelesTriangle : public CatalogueShape<QZShapeIsoscelesTriangle, QZShapeType::isoscelesTriangle>
{
public:
    QZBezierPointList points(const QRectF &frame) override;
};

} // namespace qz
