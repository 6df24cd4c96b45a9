/*
 * Turns an element by computing its angle on each pointer step from the rotation and the point at
 * the press. Undo registration is paused from the constructor on, so the steps in between leave no
 * trace; finish() resumes it and registers one step back to the starting rotation. That step acts
 * on the editing target if the element is a custom scale editor, and otherwise on the element.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/ScaleEditorSnapshot.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/DragGeometry.h>
#include <easel/interaction/RotateDrag.h>
#include <easel/interaction/UndoNames.h>
#include <outside/sundry/Geometry.h>

namespace qz {

RotateDrag::RotateDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
                       const QZElementHandle &handle)
    : Drag(canvas, MouseDragOperation::rotate)
    , m_element(std::move(element))
    , m_handle(handle)
    , m_startPoint(press.point)
    , m_startRotation(m_element->rotation())
    , m_startCarried(m_element->carriedPlace())
    , m_undoPause(std::in_place, canvas.undoManager())
{
    m_element->disableUndoManager();
}

RotateDrag::~RotateDrag()
{
    // Covers a drag that is destroyed without finish(); after finish() it does nothing.
    resumeUndo();
}

std::optional<QRectF> RotateDrag::extent() const
{
    return m_canvas.selectedBoundingRect();
}

void RotateDrag::update(const PointerState &pointer)
{
    if (!m_element->allowsRotation())
        return;

    // The sweep is worked out in flipped degrees, and the same function converts the result back
    // for setRotation().
    const double startAngle = flippedDegreeAngle(m_startRotation);
    const double angle = sweptAngle(startAngle, m_element->bounds().center(), m_startPoint, pointer.point);
    CanvasInternals::interaction(m_canvas).markDraggedElements({m_element});
    // Shift snaps the resulting angle, not the sweep: an element that starts at 10 degrees lands
    // on a multiple of 45, not on 10 plus 45.
    m_element->setRotation(flippedDegreeAngle(pointer.shift() ? snappedTo45(angle) : angle));
    CanvasInternals::interaction(m_canvas).markDraggedElements({m_element});

    // Read back from the element, so the cursor shows the turn it really took. From 30 to 75
    // degrees the handle turns by 45.
    const double turned = flippedDegreeAngle(m_element->rotation()) - startAngle;
    CanvasInternals::feedback(m_canvas).setCursor(m_handle.rotatedHandleByDegrees(turned).cursorForRotation());
    CanvasInternals::feedback(m_canvas).showSelectionReadOut(EaselElementOperationType::rotate, pointer.point);
}

void RotateDrag::finish()
{
    // Registration has to be on again before the step below is registered.
    resumeUndo();
    UndoManager *manager = m_canvas.undoManager();
    // A rotation that the element refused, or that came back to where it started, leaves nothing to undo.
    if (!manager || m_element->rotation() == m_startRotation)
        return;

    // Whether there is a redo is up to the element's setter.
    if (const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(m_element.get())) {
        manager->registerUndo(editor->editingTarget().get(),
                              [rotation = m_startRotation](auto &target) { target.setSourceRotation(rotation); });
    } else {
        manager->registerUndo(m_element.get(), [rotation = m_startRotation, carried = m_startCarried,
                                                snapshot = ScaleEditorSnapshot(*m_element)](EaselElement &element) {
            snapshot.play(element, [&] {
                element.setRotation(rotation);
                if (carried)
                    carried(element);
            });
        });
    }
    manager->setActionName(canvasUndoNames::rotateElement);
}

void RotateDrag::resumeUndo()
{
    // The guard lets finish() and the destructor both call this, while enableUndoManager() runs
    // once for the one disableUndoManager() in the constructor.
    if (!m_undoPause)
        return;
    m_undoPause.reset();
    m_element->enableUndoManager();
}

} // namespace qz
