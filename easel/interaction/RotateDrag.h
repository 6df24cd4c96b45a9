#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselElement.h>
#include <easel/element/QZElementHandle.h>
#include <easel/interaction/Drag.h>
#include <platform/UndoManager.h>

namespace qz {

/// Turns one element about its centre, in steps of 45 degrees with Shift. The element's own undo is off meanwhile; an
/// undo or redo that arrives in mid-drag ends the drag first, so that the turn is a step that it can take back.
class RotateDrag final : public Drag
{
public:
    RotateDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
               const QZElementHandle &handle);
    ~RotateDrag() override;

    bool autoscrolls() const override { return true; }
    std::optional<QRectF> extent() const override;
    EaselElementList followingElements() const override { return {m_element}; }
    void begin(const PointerState &press) override { update(press); }
    void update(const PointerState &pointer) override;
    void finish() override;

private:
    void resumeUndo();

    EaselElementPtr m_element;
    QZElementHandle m_handle;
    QPointF m_startPoint;
    double m_startRotation;
    EaselElement::CarriedPlace m_startCarried;
    /// An element that leaves its document in mid-drag could not switch registration on again by itself.
    std::optional<UndoDisabler> m_undoPause;
};

} // namespace qz
