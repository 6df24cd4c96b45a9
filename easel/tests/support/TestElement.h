/*
 * Declares an element whose answers to the canvas are public fields that a test sets before
 * acting, while drawing writes its results back into others. Frame, rotation and lock come from
 * the minimal element it extends.
 */
#pragma once

#include <easel/tests/support/TestElements.h>

#include <QHash>

namespace qz::test {

/// A coloured rectangle that turns with its rotation. A test sets its answers and reads what was done to it.
class TestElement : public MinimalElement
{
public:
    explicit TestElement(const QRectF &frame = {0, 0, 100, 100}, const QColor &color = Qt::blue);

    bool isClosed() const override { return closed; }
    double selectionBorderAlpha() const override { return borderAlpha; }
    QZSelectionHandleTypes enabledSelectionHandles() const override { return handles; }
    QRectF drawingBoundsNoShadow(bool rotated) const override;
    QRectF drawingBounds(bool rotated) const override;
    std::optional<size_t> drawingRevision() const override { return revision; }
    bool contentsUnderPoint(QPointF point) const override;
    bool pathUnderPoint(QPointF point, double withinDistance) const override;
    std::shared_ptr<EaselElement> copy() const override;

    using EaselElement::draw;
    // Counts the call and keeps its hints; the magnification is ignored.
    void draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints, double) override;

    QList<EaselControlPoint> controlPoints() override { return points; }
    QList<EaselControlPoint> relatedPoints(const EaselControlPoint &point) override;
    EaselControlPoint addPoint(QPointF point, EaselControlPointType type, const QUuid &uuid = QUuid::createUuid());
    EaselControlPoint addCurveHandle(const EaselControlPoint &anchor, QPointF point,
                                     EaselControlPointType type = EaselControlPointType::q1Handle);

    QList<EaselElementParameter> popoverParameters() const override { return parameters; }
    void popoverParameterChanged(const EaselElementParameter &parameter) override;

    QColor color;
    bool closed = true;
    double borderAlpha = 0;
    // Widens drawingBounds() on all sides, though draw() paints no shadow, so it changes only the
    // area the element claims.
    double shadowReach = 0;
    // All handles are on offer unless a test takes some away.
    QZSelectionHandleTypes handles = QZSelectionHandleType::all;
    QList<EaselControlPoint> points;
    // Keyed by the uuid of the anchor point; addCurveHandle() starts an anchor's list with its
    // first handle.
    QHash<QUuid, QList<EaselControlPoint>> curveHandles;
    QList<EaselElementParameter> parameters;

    /// None draws the element at every repaint.
    std::optional<size_t> revision;
    // Goes up by one with each draw() and is never reset here, so a test zeroes it before the step
    // it wants to measure.
    int drawCount = 0;
    EaselElementDrawingHints drawnHints;
};

} // namespace qz::test
