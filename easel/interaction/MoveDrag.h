#pragma once

#include <easel/interaction/Drag.h>
#include <easel/interaction/DragGeometry.h>
#include <easel/interaction/ElementMove.h>

namespace qz {

/// Moves elements. Shift keeps to an axis, Command turns snapping off, and Option at the press moves copies.
class MoveDrag final : public Drag
{
public:
    /// `lastAxis` outlives the drag, so that a short constrained move keeps to the axis of the one before.
    MoveDrag(EaselViewController &canvas, const PointerState &press, EaselElementList elements,
             MoveLastSnappedAngle &lastAxis);

    bool autoscrolls() const override { return true; }
    std::optional<QRectF> extent() const override;
    EaselElementList followingElements() const override;
    void begin(const PointerState &press) override;
    void update(const PointerState &pointer) override;
    void modifiersChanged(const PointerState &pointer) override;
    void finish() override;

private:
    void step(const PointerState &pointer, bool duplicating);
    QRectF rectToSnap(QPointF delta) const;

    ElementMove m_move;
    QPointF m_startPoint;
    QRectF m_startRect;
    MoveLastSnappedAngle &m_lastAxis;
    bool m_shouldDuplicate;
    bool m_hasTravelled = false;
};

} // namespace qz
