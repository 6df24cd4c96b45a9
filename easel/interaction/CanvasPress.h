#pragma once

#include <easel/canvas/HitTesting.h>
#include <easel/interaction/Drag.h>

class QMouseEvent;

namespace qz {

class CanvasInteraction;

/// Decides what one press of the primary button does, from the mode, what lies under it, and the keys. It starts at
/// most one drag.
class CanvasPress
{
public:
    CanvasPress(EaselViewController &canvas, const QMouseEvent &event, const PointerState &pointer);

    void dispatch();

private:
    void createShape();
    void select();
    void pressControlPoint(const EaselControlPoint &point);
    void toggleSelectedPathPoints();
    void pressElement(const EaselElementHit &hit);
    void endEditingOtherThan(const EaselElement &element);
    void pressHandle(const EaselElementHit &hit);
    void pressBody(const EaselElementPtr &element);
    void doublePress(const EaselElementPtr &element);
    bool isAcceptedBy(const EaselElementPtr &element) const;
    void handToDelegate(const EaselElementPtr &element);
    void beginMarquee(bool clearingSelection);

    EaselViewController &m_canvas;
    CanvasInteraction &m_interaction;
    const QMouseEvent &m_event;
    PointerState m_pointer;
    bool m_isDouble;
    bool m_isExtending;
};

} // namespace qz
