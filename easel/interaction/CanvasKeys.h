#pragma once

#include <easel/interaction/ElementMove.h>
#include <platform/UndoManager.h>

class QKeyEvent;

namespace qz {

/// The keys that edit the canvas: the arrows nudge, Delete removes, Escape backs out and Return ends a pen path.
class CanvasKeys
{
public:
    explicit CanvasKeys(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(CanvasKeys)

    /// False for a key that means nothing to the canvas.
    bool keyPressed(const QKeyEvent &event);
    void keyReleased(const QKeyEvent &event);

    /// Nudges of the same elements by the arrow keys add up to one undo step, until endNudge(). Any other caller's
    /// move is a step of its own, registered when the call returns, and leaves an arrow's step apart from it; a pointer
    /// drag under way ends first, as a step of its own.
    void nudge(const EaselElementList &elements, QPointF offset, bool duplicating);
    bool isNudging() const { return m_nudge != nullptr; }
    void endNudge();

    void handleDeleteKey();

private:
    /// Finishes a running drag or nudge, unless it leaves the document alone.
    void interruptEdit();
    void deleteSelectedPoints(const EaselElementPtr &path);
    void handleEscapeKey();

    EaselViewController &m_canvas;
    void addToNudge(const EaselElementList &elements, QPointF offset, bool duplicating);

    std::shared_ptr<ElementMove> m_nudge;
    /// Offers undo while the arrows nudge, since an undo ends the nudge first.
    std::optional<UndoGesture> m_gesture;
    bool m_isHandlingArrow = false;
};

} // namespace qz
