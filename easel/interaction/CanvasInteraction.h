#pragma once

#include <easel/interaction/CanvasHover.h>
#include <easel/interaction/CanvasKeys.h>
#include <easel/interaction/DragGeometry.h>
#include <easel/interaction/PenTool.h>
#include <platform/UndoManager.h>

#include <QObject>

class QMouseEvent;
class QPainter;

namespace qz {

class EaselRulerView;

/// Turns the input events of the canvas view and its rulers into edits. It runs at most one Drag, and sees to it that
/// the drag finishes even when its release never arrives.
class CanvasInteraction : public QObject
{
public:
    explicit CanvasInteraction(EaselViewController &canvas);

    /// For a canvas that is being destroyed: takes no more input, and drops a running drag without finishing it.
    void shutDown();

    /// Takes the events of the canvas view; true for one that needs no further handling there.
    bool handleViewEvent(QEvent *event);
    /// Takes a press on a view that this very press removes. The rest of the gesture goes with that view, so the
    /// press counts as a click.
    void clickThrough(const QMouseEvent &press);

    MouseDragOperation mouseDragOperation() const;
    bool isDragging() const { return m_drag != nullptr; }
    std::optional<QRectF> marqueeSelectionBounds() const;
    /// Those of the running drag, with the other half of an open scale editor; none between drags.
    EaselElementList followingElements() const;
    /// In canvas points; none while the pointer is elsewhere.
    std::optional<QPointF> pointerLocation() const;

    /// The pen tool's rubber band, or the curve handles being dragged out.
    void drawPenTool(QPainter &painter) const;

    /// Finishes the running drag or nudge ahead of its release, as an undo step of its own.
    void interruptGesture();

    // For the drags and tools

    PenTool &penTool() { return m_penTool; }
    CanvasKeys &keys() { return m_keys; }
    MoveLastSnappedAngle &moveLastSnappedAngle() { return m_moveLastSnappedAngle; }

    template<typename Kind, typename... Arguments>
    void beginDrag(const PointerState &press, Arguments &&...arguments)
    {
        endDrag();
        m_drag = std::make_shared<Kind>(m_canvas, press, std::forward<Arguments>(arguments)...);
        holdGesture();
        runStep(&Drag::begin, press);
    }
    void endDrag();

    /// Writes the host's selection, and redraws what that changes.
    void setSelection(const QList<int> &indexes);
    /// Marks the elements for redrawing, with the other half of an open scale editor that one of them belongs to.
    void markDraggedElements(const EaselElementList &elements);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PointerState pointerAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers) const;
    /// Comes first in a handler: hiding a widget makes up an enter event, which overwrites the position of this one.
    PointerState trackPointer(const QMouseEvent &event);
    PointerState trackPointerAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers);
    /// Where the event's pointer lies in the canvas view.
    QPointF viewPointOf(const QMouseEvent &event) const;
    bool isCovered(QPointF viewPoint) const;
    void setPointer(std::optional<QPointF> viewPoint);

    void mouseDown(const QMouseEvent &event, const PointerState &pointer);
    void rulerMouseDown(EaselRulerView &ruler, const PointerState &pointer);
    void mouseMoved(const QMouseEvent &event);
    void mouseDragged(const QMouseEvent &event);
    void mouseUp(const PointerState &pointer);
    void mouseExited();
    bool keyEvent(const QKeyEvent &event);
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    void focusLost(Qt::FocusReason reason);

    void holdGesture();
    void runStep(void (Drag::*step)(const PointerState &), const PointerState &pointer);
    void clearDragFeedback();

    EaselViewController &m_canvas;
    PenTool m_penTool;
    CanvasKeys m_keys;
    CanvasHover m_hover;
    /// Shared with a running step, from inside which the host may end the drag.
    std::shared_ptr<Drag> m_drag;
    /// Offers undo while a drag that edits runs, since an undo ends it first.
    std::optional<UndoGesture> m_gesture;
    PointerState m_lastStep;
    std::optional<QPointF> m_viewPoint;
    MoveLastSnappedAngle m_moveLastSnappedAngle = MoveLastSnappedAngle::none;
};

} // namespace qz
