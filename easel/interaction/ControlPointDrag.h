#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/interaction/Drag.h>

namespace qz {

/// Hands the pointer's travel to an element, which moves its own points and registers their undo.
class ControlPointDrag final : public Drag
{
public:
    ControlPointDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
                     const QList<EaselControlPoint> &points);
    ~ControlPointDrag() override;

    void update(const PointerState &pointer) override;
    void finish() override;

    /// A step without the read-out.
    void movePoints(const PointerState &pointer);

private:
    EaselElementPtr m_element;
    QPointF m_startPoint;
    QRectF m_startBounds;
    bool m_isFinished = false;
};

} // namespace qz
