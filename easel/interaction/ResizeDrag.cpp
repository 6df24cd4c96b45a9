/*
 * Resizes an element by working out its frame afresh on each pointer step from the bounds and the
 * point at the press, so errors and snaps do not add up. Each step computes the frame, lets it
 * snap, places it and then updates guides, cursor and read-out. finish() compares the frame with
 * the starting one and registers a single undo step for the whole drag.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/DragGeometry.h>
#include <easel/interaction/ElementFrames.h>
#include <easel/interaction/ResizeDrag.h>
#include <easel/interaction/UndoNames.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>

namespace qz {

ResizeDrag::ResizeDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
                       const QZElementHandle &handle, Purpose purpose)
    : Drag(canvas, MouseDragOperation::resize)
    , m_element(std::move(element))
    , m_handle(handle)
    , m_startPoint(press.point)
    , m_startBounds(m_element->bounds())
    , m_startCarried(m_element->carriedPlace())
    , m_purpose(purpose)
{}

EaselElementList ResizeDrag::followingElements() const
{
    return m_hasTravelled ? EaselElementList{m_element} : EaselElementList();
}

std::optional<QRectF> ResizeDrag::extent() const
{
    // Before the first update a press counts as no resize yet, so there is neither an extent nor a
    // following element.
    return m_hasTravelled ? std::optional(m_canvas.selectedBoundingRect()) : std::nullopt;
}

void ResizeDrag::update(const PointerState &pointer)
{
    m_hasTravelled = true;
    const double angle = flippedDegreeAngle(m_element->rotation());
    const ResizeOptions options{.preservingAspect = pointer.shift() || m_element->isAspectRatioLocked(),
                                .preservingCenter = pointer.option()};
    const QPointF travel = pointer.point - m_startPoint;
    const ResizedBounds resized = resizedBounds(m_startBounds, angle, m_handle, travel, options);
    QRectF bounds = validated(resized.newBounds);

    CanvasGuides &guides = CanvasInternals::guides(m_canvas);
    Snap snap;
    // Snapping needs sides that run along the axes: angles of 0 or 270 pass, 30 does not. When it
    // is skipped, the empty snap clears the guidelines of the step before.
    if (!pointer.command() && std::fmod(angle, 90.0) == 0) {
        snap = snapResize(m_element->uuid(), bounds, angle, resized.newHandle, guides.snapTargets({m_element}),
                          guides.snapDistance());
        // The snap is added to the travel and the frame computed again, instead of shifting the
        // frame, so that the aspect, the centre and the editor's limits still hold. A travel of 40
        // with a snap of 3 resizes as if the pointer had gone 43.
        if (!snap.guidelines.isEmpty())
            bounds = validated(resizedBounds(m_startBounds, angle, m_handle, travel + snap.delta, options).newBounds);
    }

    // Marking on both sides of the placement takes in the old frame as well as the new one.
    CanvasInternals::interaction(m_canvas).markDraggedElements({m_element});
    placeElement(m_canvas, m_element, bounds);
    CanvasInternals::interaction(m_canvas).markDraggedElements({m_element});
    guides.setDynamicGuidelines(std::move(snap.guidelines));
    CanvasInternals::feedback(m_canvas).setCursor(resized.newHandle.rotatedHandleByDegrees(angle).cursorForScaling());
    CanvasInternals::feedback(m_canvas).showSelectionReadOut(EaselElementOperationType::resize, pointer.point);
}

void ResizeDrag::modifiersChanged(const PointerState &pointer)
{
    // A step without travel could do nothing but pull the handle onto a guide.
    if (m_hasTravelled)
        update(pointer);
}

void ResizeDrag::finish()
{
    // A frame that the element refused, or that came back to where it started, leaves nothing to undo.
    if (m_purpose == Purpose::resizing && !exactlyEqual(m_element->bounds(), m_startBounds))
        registerFrameUndo(m_canvas, {m_element}, {m_startBounds}, {m_startCarried}, canvasUndoNames::resizeElement);
}

QRectF ResizeDrag::validated(const QRectF &bounds) const
{
    // Only a custom scale editor restricts its frame; other elements take the bounds unchanged.
    const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(m_element.get());
    return editor ? editor->validateResizeBounds(bounds) : bounds;
}

} // namespace qz
