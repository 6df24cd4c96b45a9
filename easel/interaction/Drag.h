#pragma once

#include <easel/canvas/EaselElementList.h>

#include <QRectF>

#include <optional>

namespace qz {

class EaselViewController;

enum class MouseDragOperation { none, marquee, move, resize, rotate, guideline, customElementHandle, penTool, pan };

/// The pointer and the modifier keys at one moment.
struct PointerState
{
    QPointF point;     ///< In canvas points.
    QPointF viewPoint; ///< In the canvas view, outside which it may lie.
    Qt::KeyboardModifiers modifiers;

    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool option() const { return modifiers.testFlag(Qt::AltModifier); }
    bool command() const { return modifiers.testFlag(Qt::ControlModifier); }
};

/// One gesture from press to release. Its constructor records where things start, and every step works from there,
/// so that a step may be repeated and no error adds up.
///
/// CanvasInteraction runs one at a time, and clears the guidelines, ruler echo and read-out after it.
class Drag
{
public:
    /// A drag that is destroyed unfinished, with its canvas, gives back what it holds and asks the host nothing.
    virtual ~Drag() = default;
    Q_DISABLE_COPY_MOVE(Drag)

    MouseDragOperation operation() const { return m_operation; }

    /// Whether the drag may register an undo step. While such a drag runs, undo is offered, and ends the drag first.
    virtual bool editsDocument() const { return true; }
    /// Whether the canvas scrolls towards a pointer that has left it.
    virtual bool autoscrolls() const { return false; }
    /// The rectangle that the rulers and the toolbar follow, if any.
    virtual std::optional<QRectF> extent() const { return std::nullopt; }
    /// The elements that follow the pointer, once they have begun to. The canvas keeps them out of its picture for the
    /// length of the drag and draws them afresh at every step, over what lies beneath them.
    virtual EaselElementList followingElements() const { return {}; }

    /// Runs once the drag has become the current one.
    virtual void begin(const PointerState &) {}
    virtual void update(const PointerState &pointer) = 0;
    /// The pointer is where the last step saw it, and only the keys differ.
    virtual void modifiersChanged(const PointerState &pointer) { update(pointer); }
    /// Registers the undo. Runs once, on the release or on whatever cuts the drag short.
    virtual void finish() {}

protected:
    Drag(EaselViewController &canvas, MouseDragOperation operation)
        : m_canvas(canvas)
        , m_operation(operation)
    {}

    EaselViewController &m_canvas;

private:
    MouseDragOperation m_operation;
};

} // namespace qz
