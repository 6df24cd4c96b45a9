/*
 * Chooses the cursor and the read-out text for a pointer that moves, leaves or changes its
 * modifiers with no button down. Each entry point hit-tests the canvas, picks a cursor by editing
 * mode and by what lies under the pointer, and passes the result to CanvasFeedback. The
 * interactive element last hovered is remembered between calls so that it can be redrawn once the
 * pointer goes elsewhere.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselCursor.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasHover.h>
#include <easel/interaction/CanvasInteraction.h>

namespace qz {
namespace {

const QZInteractiveElement *asInteractive(const std::optional<EaselElementHit> &hit)
{
    // Null both for no hit and for an element of another kind, so callers need just one test.
    return hit ? dynamic_cast<const QZInteractiveElement *>(hit->element.get()) : nullptr;
}

/// Away from any handle: Command announces a pan, and otherwise an interactive element has its say.
QCursor bodyCursor(const PointerState &pointer, const QZInteractiveElement *interactive)
{
    if (pointer.command())
        return Qt::OpenHandCursor;
    return interactive ? interactive->cursor(pointer.point).value_or(Qt::ArrowCursor) : Qt::ArrowCursor;
}

QCursor handleCursor(const PointerState &pointer, const EaselElement &element, const QZElementHandle &handle)
{
    // Command turns a handle from scaling to rotating, but not on an element that forbids
    // rotation.
    return pointer.command() && element.allowsRotation() ? handle.cursorForRotation() : handle.cursorForScaling();
}

bool isUnturnableScaleEditor(const EaselElement &element)
{
    return dynamic_cast<const QZCustomScaleEditor *>(&element) && !element.allowsRotation();
}

} // namespace

CanvasHover::CanvasHover(EaselViewController &canvas)
    : m_canvas(canvas)
{}

void CanvasHover::pointerMoved(const PointerState &pointer)
{
    CanvasFeedback &feedback = CanvasInternals::feedback(m_canvas);
    const Hit hit = m_canvas.elementUnderPoint(pointer.point, false);
    // This must come before updateReadOut, which stores the element now under the pointer; done
    // afterwards, it would forget that element at once.
    leaveInteractiveElement();
    // Only a read-out already showing is refreshed here. Whether a hidden one appears is decided
    // further down, by tool mode or by selectingCursor.
    if (pointer.command())
        feedback.hideReadOut();
    else if (!feedback.readOutText().isEmpty())
        updateReadOut(pointer.point, hit);

    const EaselEditingMode mode = m_canvas.editingMode();
    if (mode == EaselEditingMode::Pen || mode == EaselEditingMode::Shape) {
        updateReadOut(pointer.point, hit);
        feedback.setCursor(toolCursor(pointer.point));
    } else if (const std::optional<QCursor> cursor = selectingCursor(pointer, hit)) {
        feedback.setCursor(*cursor);
    }
}

void CanvasHover::pointerLeft()
{
    leaveInteractiveElement();
    CanvasInternals::feedback(m_canvas).hideReadOut();
    CanvasInternals::feedback(m_canvas).setCursor(Qt::ArrowCursor);
}

void CanvasHover::modifiersChanged(const PointerState &pointer)
{
    if (m_canvas.editingMode() == EaselEditingMode::Pen)
        return;

    CanvasFeedback &feedback = CanvasInternals::feedback(m_canvas);
    // A key press moves nothing, so guidelines and elements are looked up again at the resting
    // point.
    const std::optional<QCursor> overGuideline = CanvasGuides::cursorFor(m_canvas.guidelinesUnderPoint(pointer.point));
    const Hit hit = m_canvas.elementUnderPoint(pointer.point, false);
    if (!hit || hit->element->locked()) {
        feedback.setCursor(overGuideline.value_or(bodyCursor(pointer, nullptr)));
        return;
    }

    const EaselElement &element = *hit->element;
    if (pointer.command() || overGuideline)
        feedback.hideReadOut();
    // This test precedes the guideline's: with Command down over such an editor, the scaling
    // cursor wins even where a guideline crosses it.
    if (pointer.command() && isUnturnableScaleEditor(element)) {
        feedback.setCursor(hit->handle.cursorForScaling());
    } else if (overGuideline) {
        feedback.setCursor(*overGuideline);
    } else if (pointer.command() || !hit->handle.isNone()) {
        // The handle is asked for anew, because with Command down this branch also runs when the
        // hit carries no handle.
        const QZElementHandle handle = m_canvas.handleUnder(pointer.point, element);
        feedback.setCursor(handle.isNone() ? bodyCursor(pointer, nullptr) : handleCursor(pointer, element, handle));
    } else {
        updateReadOut(pointer.point, hit);
        feedback.setCursor(bodyCursor(pointer, asInteractive(hit)));
    }
}

QCursor CanvasHover::toolCursor(QPointF point)
{
    if (m_canvas.editingMode() == EaselEditingMode::Shape)
        return Qt::CrossCursor;
    return easelCursor(CanvasInternals::interaction(m_canvas).penTool().isOverFirstPoint(point)
                           ? EaselCursor::penToolClose
                           : EaselCursor::penTool);
}

std::optional<QCursor> CanvasHover::selectingCursor(const PointerState &pointer, const Hit &hit)
{
    // The order sets the priority: a guideline beats a custom control point, which beats an
    // element being edited, and only then does the hit count.
    if (const auto cursor = CanvasGuides::cursorFor(m_canvas.guidelinesUnderPoint(pointer.point))) {
        CanvasInternals::feedback(m_canvas).hideReadOut();
        return cursor;
    }
    if (m_canvas.customControlPoint(pointer.point))
        return Qt::PointingHandCursor;
    if (m_canvas.editingElement())
        return Qt::ArrowCursor;
    if (!hit)
        return bodyCursor(pointer, nullptr);

    const EaselElement &element = *hit->element;
    // No value tells pointerMoved to leave the cursor alone over the element whose text is being
    // typed.
    if (const EaselElementPtr typedIn = m_canvas.textEditingElement(); typedIn && typedIn->uuid() == element.uuid())
        return std::nullopt;
    // Handles count only on a selected, unlocked element. A scale editor that cannot rotate takes
    // this path over its whole body, even with no handle hit.
    if (hit->selected && !element.locked() && (!hit->handle.isNone() || isUnturnableScaleEditor(element))) {
        CanvasInternals::feedback(m_canvas).hideReadOut();
        return handleCursor(pointer, element, hit->handle);
    }
    if (asInteractive(hit) && !pointer.command())
        updateReadOut(pointer.point, hit);
    return bodyCursor(pointer, asInteractive(hit));
}

void CanvasHover::updateReadOut(QPointF point, const Hit &hit)
{
    // If neither branch below fills the text, it stays empty and showReadOut hides the window.
    QString text;
    const EaselElementPtr path = m_canvas.isPenToolMode() ? m_canvas.editingElement() : nullptr;
    // Closing is announced only from two points on; over the lone first point of a new path this
    // branch is passed by.
    if (path && CanvasInternals::interaction(m_canvas).penTool().isOverFirstPoint(point)
        && pathPoints(*path).size() >= 2) {
        text = path->popoverTextForOperation(EaselElementOperationType::closePath, {}, 1.0, point);
    } else if (asInteractive(hit)) {
        text = hit->element->popoverTextForOperation(EaselElementOperationType::hover, {}, 1.0, point);
        // Held weakly, so hovering does not keep a removed element alive.
        m_interactiveElement = hit->element;
        m_canvas.markForDisplay(hit->element);
    }
    CanvasInternals::feedback(m_canvas).showReadOut(text, point);
}

void CanvasHover::leaveInteractiveElement()
{
    // Such an element draws itself by where the pointer is.
    if (const EaselElementPtr element = std::exchange(m_interactiveElement, {}).lock())
        m_canvas.markForDisplay(element);
}

} // namespace qz
