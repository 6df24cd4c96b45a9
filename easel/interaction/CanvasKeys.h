#pragma once

#include <easel/interaction/ElementMove.h>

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

    /// Nudges of the same elements add up to one undo step, until endNudge().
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
    std::shared_ptr<ElementMove> m_nudge;
};

} // namespace qz
