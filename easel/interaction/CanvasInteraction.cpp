/*
 * Turns the mouse, key and focus events of the canvas and its two rulers into presses, drags,
 * nudges and hover updates. A press goes to CanvasPress or, from a ruler, starts a guideline drag;
 * movements and modifier changes then run as steps of the current drag, or reach the hover code
 * when there is none. The current drag, the last pointer position in view coordinates and the undo
 * gesture are shared by nearly all paths. A drag has to end through endDrag, which finishes it
 * before its gesture and feedback are dropped.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/chrome/EaselToolbarViewController.h>
#include <easel/drawing/ChromePainting.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/CanvasPress.h>
#include <easel/interaction/GuidelineDrag.h>
#include <outside/sundry/Collections.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>

#include <QGuiApplication>
#include <QMouseEvent>

namespace qz {
namespace {

// Other keys give NoModifier, which is zero, so keyEvent's test fails for them and they go on to
// the ordinary key handling.
Qt::KeyboardModifier modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

// The cast is unchecked: pass mouse events only.
bool isPrimaryButton(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

} // namespace

CanvasInteraction::CanvasInteraction(EaselViewController &canvas)
    : m_canvas(canvas)
    , m_penTool(canvas)
    , m_keys(canvas)
    , m_hover(canvas)
{
    // The canvas view gets a direct pointer to this object, while the rulers are watched through
    // eventFilter.
    CanvasInternals::setInteraction(*canvas.canvasView(), this);
    CanvasInternals::horizontalRulerView(*canvas.scrollView())->installEventFilter(this);
    CanvasInternals::verticalRulerView(*canvas.scrollView())->installEventFilter(this);
}

void CanvasInteraction::shutDown()
{
    // Unhooked first, so that no view event comes in while the drag is torn down. Unlike endDrag,
    // this drops the drag without calling finish() or touching the feedback.
    CanvasInternals::setInteraction(*m_canvas.canvasView(), nullptr);
    m_drag.reset();
    m_gesture.reset();
}

// True means the event was accepted and used up; false leaves it to the view's default handling,
// even where something was done with it, as for Enter, Leave and FocusOut.
bool CanvasInteraction::handleViewEvent(QEvent *event)
{
    // A lambda, so that the cast happens only in the cases where the event really is a mouse
    // event.
    const auto mouse = [event]() -> const QMouseEvent & { return *static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isPrimaryButton(event))
            return false;
        mouseDown(mouse(), trackPointer(mouse()));
        break;
    case QEvent::MouseMove:
        mouseMoved(mouse());
        break;
    case QEvent::MouseButtonRelease:
        if (!isPrimaryButton(event))
            return false;
        mouseUp(trackPointer(mouse()));
        break;
    case QEvent::ShortcutOverride:
        // A menu bar that hears of Alt takes the focus at its release, which would cut a drag short.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
            return false;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!keyEvent(*static_cast<QKeyEvent *>(event)))
            return false;
        break;
    case QEvent::Enter:
        m_canvas.setRulerEchoCursorLocation(static_cast<QEnterEvent *>(event)->globalPosition());
        return false;
    case QEvent::Leave:
        mouseExited();
        return false;
    case QEvent::FocusOut:
        focusLost(static_cast<QFocusEvent *>(event)->reason());
        return false;
    case QEvent::Hide:
        // Must precede mouseExited, which keeps the pointer position for as long as a drag is
        // running.
        interruptGesture();
        mouseExited();
        return false;
    default:
        return false;
    }
    event->accept();
    return true;
}

void CanvasInteraction::clickThrough(const QMouseEvent &press)
{
    // Press and release share this one state, so a drag begun by the press ends without any
    // movement.
    const PointerState pointer = trackPointer(press);
    m_canvas.canvasView()->setFocus(Qt::MouseFocusReason);
    mouseDown(press, pointer);
    mouseUp(pointer);
}

bool CanvasInteraction::eventFilter(QObject *watched, QEvent *event)
{
    // A ruler keeps the mouse for the whole of a drag that began in it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isPrimaryButton(event))
            return false;
        rulerMouseDown(*static_cast<EaselRulerView *>(watched), trackPointer(*static_cast<QMouseEvent *>(event)));
        event->accept();
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Without a drag, the ruler handles its own movements and releases. During one they are
        // treated as the canvas view's, and viewPointOf converts their position.
        return m_drag && handleViewEvent(event);
    default:
        return false;
    }
}

MouseDragOperation CanvasInteraction::mouseDragOperation() const
{
    return m_drag ? m_drag->operation() : MouseDragOperation::none;
}

std::optional<QRectF> CanvasInteraction::marqueeSelectionBounds() const
{
    return mouseDragOperation() == MouseDragOperation::marquee ? m_drag->extent() : std::nullopt;
}

EaselElementList CanvasInteraction::followingElements() const
{
    EaselElementList elements = m_drag ? m_drag->followingElements() : EaselElementList();
    // The scale editor and its target join in only when the drag already carries something along;
    // an empty list stays empty.
    if (const auto editor = m_canvas.customScaleEditor(); editor && !elements.isEmpty())
        elements += EaselElementList{editor, editor->editingTarget()};
    return elements;
}

std::optional<QPointF> CanvasInteraction::pointerLocation() const
{
    // Mapped at each call, because the stored view point stays put while scrolling changes the
    // document point beneath it.
    return m_viewPoint ? std::optional(m_canvas.scrollView()->mapToDocument(*m_viewPoint)) : std::nullopt;
}

void CanvasInteraction::drawPenTool(QPainter &painter) const
{
    const EaselElementPtr path = m_canvas.isPenToolMode() ? m_canvas.editingElement() : nullptr;
    if (!path)
        return;
    if (m_canvas.isDraggingPenTool())
        drawPenToolHandles(painter, *path, m_canvas.magnificationFactor());
    else if (const std::optional<QPointF> pointer = pointerLocation())
        drawPenToolRubberBand(painter, *path, *pointer, m_canvas.magnificationFactor());
}

void CanvasInteraction::interruptGesture()
{
    // With neither a drag nor a nudge running, the undo group is left alone.
    if (!m_drag && !m_keys.isNudging())
        return;
    endDrag();
    m_keys.endNudge();
    // Closed last, so that changes registered while the drag and nudge finish still belong to the
    // group.
    if (UndoManager *manager = m_canvas.undoManager())
        manager->closeEventGroup();
}

void CanvasInteraction::endDrag()
{
    // m_drag is emptied before finish() runs, so a nested call to endDrag finds nothing to end.
    // The gesture is released only afterwards and thus still covers edits made in finish().
    if (const std::shared_ptr<Drag> drag = std::exchange(m_drag, nullptr)) {
        drag->finish();
        m_gesture.reset();
        clearDragFeedback();
    }
}

void CanvasInteraction::setSelection(const QList<int> &indexes)
{
    EaselViewSelectionController *controller = m_canvas.selectionController();
    if (!controller)
        return;

    // Only what enters or leaves the selection gains or loses its handles.
    const QList<int> oldIndexes = controller->selectedIndexes();
    // Marks what is in the first list but not in the second. Going from {1, 2} to {2, 3}, the
    // first call marks 1 while it is still selected, the second marks 3 once it is, and 2 is not
    // redrawn.
    const auto markMissing = [this](const QList<int> &from, const QList<int> &in) {
        const QSet<int> missing = QSet<int>(from.begin(), from.end()).subtract({in.begin(), in.end()});
        m_canvas.markForDisplay(objectsAt(m_canvas.canvasElements(), missing.values()));
    };
    markMissing(oldIndexes, indexes);
    controller->setSelectedIndexes(indexes);
    markMissing(indexes, oldIndexes);
}

void CanvasInteraction::markDraggedElements(const EaselElementList &elements)
{
    m_canvas.markForDisplay(elements);
    if (const auto editor = m_canvas.customScaleEditor())
        m_canvas.markForDisplay(EaselElementList{editor, editor->editingTarget()});
}

PointerState CanvasInteraction::pointerAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers) const
{
    return {m_canvas.scrollView()->mapToDocument(viewPoint), viewPoint, modifiers};
}

PointerState CanvasInteraction::trackPointer(const QMouseEvent &event)
{
    return trackPointerAt(viewPointOf(event), event.modifiers());
}

QPointF CanvasInteraction::viewPointOf(const QMouseEvent &event) const
{
    // Through the screen, since the event may be a ruler's.
    return m_canvas.canvasView()->mapFromGlobal(event.globalPosition());
}

PointerState CanvasInteraction::trackPointerAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers)
{
    setPointer(viewPoint);
    m_canvas.setRulerEchoViewLocation(viewPoint);
    return pointerAt(viewPoint, modifiers);
}

bool CanvasInteraction::isCovered(QPointF viewPoint) const
{
    // The point is converted to window coordinates for this lookup.
    return m_canvas.firstSiblingContaining(m_canvas.canvasView()->mapTo(m_canvas.window(), viewPoint)) != nullptr;
}

void CanvasInteraction::setPointer(std::optional<QPointF> viewPoint)
{
    // The exchange yields the old point and stores the new one, so the rubber band is marked both
    // where it was and where it will be. A null new point marks just the old place.
    for (const std::optional<QPointF> &point : {std::exchange(m_viewPoint, viewPoint), viewPoint}) {
        if (point)
            m_penTool.markRubberBand(m_canvas.scrollView()->mapToDocument(*point));
    }
}

void CanvasInteraction::mouseDown(const QMouseEvent &event, const PointerState &pointer)
{
    // Ends a gesture whose release never arrived before a new one can begin. This happens even if
    // the press then turns out to be covered and starts nothing.
    interruptGesture();
    m_canvas.hideLivePreview();
    if (!isCovered(pointer.viewPoint))
        CanvasPress(m_canvas, event, pointer).dispatch();
}

void CanvasInteraction::rulerMouseDown(EaselRulerView &ruler, const PointerState &pointer)
{
    // Has to come before setGrabbingRuler, since ending an old drag resets the grabbing ruler to
    // null.
    interruptGesture();
    const EaselViewDataSource *source = m_canvas.dataSource();
    if (!source || !source->rulerGuidelinesVisible())
        return;
    CanvasInternals::feedback(m_canvas).setGrabbingRuler(&ruler);
    beginDrag<GuidelineDrag>(pointer, ruler.orientation());
}

void CanvasInteraction::mouseMoved(const QMouseEvent &event)
{
    if (event.buttons().testFlag(Qt::LeftButton)) {
        mouseDragged(event);
        return;
    }

    const PointerState pointer = trackPointer(event);
    // A menu or a dialog has eaten the release.
    if (m_drag)
        interruptGesture();
    // A point outside the view, or under a sibling lying over it, counts as having left the
    // canvas.
    if (containsPoint(m_canvas.canvasView()->rect(), pointer.viewPoint) && !isCovered(pointer.viewPoint))
        m_hover.pointerMoved(pointer);
    else
        m_hover.pointerLeft();
}

void CanvasInteraction::mouseDragged(const QMouseEvent &event)
{
    // Scrolling moves the document in the view, not the view on the screen.
    const QPointF viewPoint = viewPointOf(event);
    // Scroll first, then map the point. With the pointer held at one view position, scrolling 20
    // points to the right at magnification 1 moves its document x from 300 to 320, and the drag
    // step must see 320.
    if (m_drag && m_drag->autoscrolls())
        m_canvas.scrollView()->autoscroll(viewPoint);
    const PointerState pointer = trackPointerAt(viewPoint, event.modifiers());
    m_canvas.hideParameterPopover();
    runStep(&Drag::update, pointer);
}

void CanvasInteraction::mouseUp(const PointerState &pointer)
{
    // Read before endDrag, after which the operation is always none.
    const bool wasResizing = mouseDragOperation() == MouseDragOperation::resize;
    endDrag();
    // Not redundant: endDrag clears feedback only if there was a drag, and a plain click has to
    // clear it too.
    clearDragFeedback();
    m_canvas.updatePopover();

    const EaselEditingMode mode = m_canvas.editingMode();
    // One shape drawn by resizing returns the canvas to selecting; a click without a resize leaves
    // the shape tool active.
    if (mode == EaselEditingMode::Shape && wasResizing)
        m_canvas.setEditingMode(EaselEditingMode::Selecting);
    else if (mode != EaselEditingMode::Shape && mode != EaselEditingMode::Pen && pointer.command())
        CanvasInternals::feedback(m_canvas).setCursor(Qt::OpenHandCursor);
}

void CanvasInteraction::mouseExited()
{
    m_canvas.setRulerEchoCursorLocation(std::nullopt);
    // A drag goes on outside the view, so its pointer position and cursor are kept until it ends.
    if (!m_drag) {
        setPointer(std::nullopt);
        m_hover.pointerLeft();
    }
}

bool CanvasInteraction::keyEvent(const QKeyEvent &event)
{
    const bool isPress = event.type() == QEvent::KeyPress;
    if (event.key() == Qt::Key_Meta) {
        // X11 also reports Alt as this key while Shift is down, so the event does not tell what has changed.
        flagsChanged(QGuiApplication::queryKeyboardModifiers());
        return false;
    }
    // Forcing the flag covers both habits: a Shift press reported without Shift gets it added, and
    // a Shift release still carrying it gets it removed.
    if (const Qt::KeyboardModifier modifier = modifierOf(event.key())) {
        // Platforms differ on whether a modifier key's own event already shows its new state.
        flagsChanged(event.modifiers().setFlag(modifier, isPress));
        return modifier == Qt::AltModifier; // Or the system would open the window's menu.
    }
    if (isPress)
        return m_keys.keyPressed(event);
    // A release is passed on but not claimed, whatever was done with it.
    m_keys.keyReleased(event);
    return false;
}

void CanvasInteraction::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    // A drag is run again at its last position with the new modifiers, so it responds to a key
    // without a mouse movement. Without a drag, hover needs a known pointer position, or nothing
    // happens.
    if (m_drag)
        runStep(&Drag::modifiersChanged, {m_lastStep.point, m_lastStep.viewPoint, modifiers});
    else if (m_viewPoint)
        m_hover.modifiersChanged(pointerAt(*m_viewPoint, modifiers));
}

void CanvasInteraction::focusLost(Qt::FocusReason reason)
{
    // The release of a button or key will go elsewhere, but the user is coming back to the same mode.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
        interruptGesture();
        return;
    }

    // For other reasons the focus has moved on for good, so the mode is given up as well. The pen
    // tool quits before the mode is set, and the mode is then read again in case quitting has
    // already changed it.
    m_keys.endNudge();
    if (m_canvas.editingMode() == EaselEditingMode::Pen)
        m_penTool.quit(QZQuitPenToolEventType::escapeKey);
    if (m_canvas.editingMode() != EaselEditingMode::Selecting)
        m_canvas.setEditingMode(EaselEditingMode::Selecting);
}

void CanvasInteraction::holdGesture()
{
    // Needs a current drag. Drags that do not edit the document get no undo gesture.
    if (m_drag->editsDocument())
        m_gesture.emplace(m_canvas.undoManager());
}

void CanvasInteraction::runStep(void (Drag::*step)(const PointerState &), const PointerState &pointer)
{
    // This copy keeps the drag alive during its own step, which may lead to m_drag being emptied
    // or replaced.
    const std::shared_ptr<Drag> drag = m_drag;
    if (drag) {
        m_lastStep = pointer;
        std::invoke(step, *drag, pointer);
        // The drag was ended from within its step. Feedback that the step set after that would
        // linger, so it is cleared again and no extent is shown.
        if (drag != m_drag) {
            clearDragFeedback();
            return;
        }
    }

    // A drag with an extent shows its live size in rulers and toolbar; otherwise the toolbar gets
    // its regular values.
    if (const std::optional<QRectF> extent = drag ? drag->extent() : std::nullopt) {
        CanvasInternals::guides(m_canvas).setRulerEchoSelectionBounds(extent);
        CanvasInternals::toolbarViewController(m_canvas)->setSelectionWidth(extent->width());
        CanvasInternals::toolbarViewController(m_canvas)->setSelectionHeight(extent->height());
    } else {
        m_canvas.updateToolbarSizeProperties();
    }
}

void CanvasInteraction::clearDragFeedback()
{
    CanvasInternals::guides(m_canvas).dragEnded();
    CanvasInternals::guides(m_canvas).setDynamicGuidelines({});
    CanvasInternals::guides(m_canvas).setRulerEchoSelectionBounds(std::nullopt);
    CanvasInternals::feedback(m_canvas).hideReadOut();
    CanvasInternals::feedback(m_canvas).setGrabbingRuler(nullptr);
    // Replaces the live width and height that runStep may have put in the toolbar.
    m_canvas.updateToolbarSizeProperties();
}

} // namespace qz
