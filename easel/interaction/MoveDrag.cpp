/*
 * Moves elements with the pointer, with axis constraint, snapping and optional duplication.
 * Pointer and modifier changes both end in step(), which works from the total travel since the
 * press, so each step replaces the one before. The frames themselves and their undo are left to
 * the ElementMove.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/MoveDrag.h>

namespace qz {

// Option at the press asks for copies, except while a custom scale editor is open.
MoveDrag::MoveDrag(EaselViewController &canvas, const PointerState &press, EaselElementList elements,
                   MoveLastSnappedAngle &lastAxis)
    : Drag(canvas, MouseDragOperation::move)
    , m_move(canvas, std::move(elements))
    , m_startPoint(press.point)
    , m_startRect(canvas.selectedAlignentRect())
    , m_lastAxis(lastAxis)
    , m_shouldDuplicate(press.option() && !canvas.customScaleEditor())
{}

std::optional<QRectF> MoveDrag::extent() const
{
    // No extent, and likewise no following elements, until update() has run once.
    return m_hasTravelled ? std::optional(m_canvas.selectedBoundingRect()) : std::nullopt;
}

EaselElementList MoveDrag::followingElements() const
{
    return m_hasTravelled ? m_move.elements() : EaselElementList();
}

void MoveDrag::begin(const PointerState &)
{
    if (m_shouldDuplicate)
        CanvasInternals::feedback(m_canvas).setCursor(Qt::DragCopyCursor);
}

void MoveDrag::update(const PointerState &pointer)
{
    m_hasTravelled = true;
    // The exchange lets the duplication happen at most once in a drag.
    step(pointer, std::exchange(m_shouldDuplicate, false));
}

void MoveDrag::modifiersChanged(const PointerState &pointer)
{
    // The flag is used up only while Option is down; otherwise it stays for the next update().
    step(pointer, pointer.option() && std::exchange(m_shouldDuplicate, false));
}

void MoveDrag::finish()
{
    m_move.finish();
}

void MoveDrag::step(const PointerState &pointer, bool duplicating)
{
    QPointF delta = pointer.point - m_startPoint;
    if (pointer.shift())
        delta = constrainedToAxis(delta, m_lastAxis);

    // Letting go of Shift in the middle of a Shift-click must not pull the selection onto a guide.
    CanvasGuides &guides = CanvasInternals::guides(m_canvas);
    QRectF destination = m_startRect.translated(delta);
    // Stays empty when snapping is skipped, so the last line then clears the guidelines of an
    // earlier step.
    Snap snap;
    if (m_hasTravelled && !pointer.command()) {
        const QRectF proposed = rectToSnap(delta);
        snap = snapMove(proposed, guides.snapTargets(m_move.elements()), guides.snapDistance());
        // Includes any correction by a scale editor. If a delta of 20 leads to 120, the editor
        // allows 115 and the snap is -3, the delta becomes 12.
        delta += snap.delta + (proposed.topLeft() - destination.topLeft());
        destination = proposed.translated(snap.delta);
    }

    // If the destination is refused, the elements stay where the last accepted step put them.
    if (m_canvas.validateNewElementBounds(destination)) {
        // Must come before placeAt(), so that the copies move and the originals stay behind.
        if (duplicating)
            m_move.duplicate();
        m_move.placeAt(delta);
        CanvasInternals::feedback(m_canvas).setCursor(Qt::ArrowCursor);
        CanvasInternals::feedback(m_canvas).showSelectionReadOut(EaselElementOperationType::move, pointer.point);
    }
    guides.setDynamicGuidelines(std::move(snap.guidelines));
}

// A single scale editor snaps from the bounds it would accept, anything else from the moved
// selection rectangle.
QRectF MoveDrag::rectToSnap(QPointF delta) const
{
    if (m_move.elements().size() == 1) {
        if (const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(m_move.elements().first().get()))
            return editor->validateMoveBounds(m_move.originalFrames().first().translated(delta));
    }
    return m_startRect.translated(delta);
}

} // namespace qz
