#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselElement.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/CanvasKeys.h>
#include <outside/sundry/QZKeyCode.h>
#include <platform/UndoManager.h>

#include <QScopedValueRollback>

namespace qz {
namespace {

/// In canvas points, at any zoom.
constexpr double smallNudge = 1.0;
constexpr double largeNudge = 50.0;

std::optional<QPointF> arrowDirection(QZKeyCode key)
{
    switch (key) {
    case QZKeyCode::upArrow:
        return QPointF(0, -1);
    case QZKeyCode::downArrow:
        return QPointF(0, 1);
    case QZKeyCode::leftArrow:
        return QPointF(-1, 0);
    case QZKeyCode::rightArrow:
        return QPointF(1, 0);
    default:
        return std::nullopt;
    }
}

} // namespace

CanvasKeys::CanvasKeys(EaselViewController &canvas)
    : m_canvas(canvas)
{}

bool CanvasKeys::keyPressed(const QKeyEvent &event)
{
    const std::optional<QZKeyCode> key = keyCode(event);
    if (!key)
        return false;
    if (const std::optional<QPointF> direction = arrowDirection(*key)) {
        // A held arrow whose nudge an undo, Escape or another edit has ended stays ended until it is let go.
        const bool isEnded = event.isAutoRepeat() && !m_nudge;
        if (!CanvasInternals::interaction(m_canvas).isDragging() && !isEnded) {
            const double step = event.modifiers().testFlag(Qt::ShiftModifier) ? largeNudge : smallNudge;
            const bool duplicating = event.modifiers().testFlag(Qt::AltModifier) && !event.isAutoRepeat();
            m_canvas.hideParameterPopover();
            const QScopedValueRollback handling(m_isHandlingArrow, true);
            m_canvas.moveElements(m_canvas.selectedElements(), *direction * step, duplicating);
        }
        return true;
    }

    switch (*key) {
    case QZKeyCode::deleteKey:
    case QZKeyCode::forwardDelete:
        handleDeleteKey();
        return true;
    case QZKeyCode::escape:
        handleEscapeKey();
        return true;
    case QZKeyCode::returnKey:
        if (m_canvas.isPenToolMode())
            CanvasInternals::interaction(m_canvas).penTool().quit(QZQuitPenToolEventType::returnKey);
        return true;
    default:
        return false;
    }
}

void CanvasKeys::keyReleased(const QKeyEvent &event)
{
    const std::optional<QZKeyCode> key = keyCode(event);
    if (key && arrowDirection(*key) && !event.isAutoRepeat() && !CanvasInternals::interaction(m_canvas).isDragging()) {
        m_canvas.updatePopover();
        endNudge();
    }
}

void CanvasKeys::nudge(const EaselElementList &elements, QPointF offset, bool duplicating)
{
    if (m_isHandlingArrow) {
        addToNudge(elements, offset, duplicating);
        return;
    }
    // A pointer drag would go on from the frames it started with, and put a dragged element back. It ends first, as
    // for an undo.
    CanvasInternals::interaction(m_canvas).interruptGesture();
    // Closed on both sides, so that neither an earlier edit of this event nor a later one joins this step.
    UndoManager *history = m_canvas.undoManager();
    endNudge();
    if (history)
        history->closeEventGroup();
    addToNudge(elements, offset, duplicating);
    endNudge();
    if (history)
        history->closeEventGroup();
}

void CanvasKeys::addToNudge(const EaselElementList &elements, QPointF offset, bool duplicating)
{
    const EaselElementList movable = unlockedElements(elements);
    if (m_nudge && (duplicating || m_nudge->elements() != movable))
        endNudge();
    if (movable.isEmpty())
        return;
    if (!m_nudge) {
        m_nudge = std::make_shared<ElementMove>(m_canvas, movable);
        m_gesture.emplace(m_canvas.undoManager());
    }

    // Shared, since the host may end the nudge from inside one of these calls.
    const std::shared_ptr<ElementMove> move = m_nudge;
    if (m_canvas.validateNewElementBounds(m_canvas.selectedAlignentRect().translated(offset))) {
        if (duplicating)
            move->duplicate();
        move->shiftBy(offset);
        CanvasInternals::feedback(m_canvas).setCursor(Qt::ArrowCursor);
    }
    CanvasInternals::guides(m_canvas).setRulerEchoSelectionBounds(m_canvas.selectedBoundingRect());
}

void CanvasKeys::endNudge()
{
    if (const std::shared_ptr<ElementMove> move = std::exchange(m_nudge, nullptr)) {
        move->finish();
        m_gesture.reset();
        CanvasInternals::guides(m_canvas).setRulerEchoSelectionBounds(std::nullopt);
    }
}

void CanvasKeys::interruptEdit()
{
    const MouseDragOperation operation = CanvasInternals::interaction(m_canvas).mouseDragOperation();
    if (operation != MouseDragOperation::marquee && operation != MouseDragOperation::pan)
        CanvasInternals::interaction(m_canvas).interruptGesture();
}

void CanvasKeys::handleDeleteKey()
{
    // A drag would go on with what is about to be deleted, and take the deletion into its own undo step.
    interruptEdit();

    if (const EaselElementPtr edited = m_canvas.editingElement(); !edited) {
        if (m_canvas.customScaleEditor())
            m_canvas.teardownCustomScaleEditor();
        if (const EaselElementList doomed = unlockedElements(m_canvas.selectedElements()); !doomed.isEmpty())
            m_canvas.removeCanvasElements(doomed);
    } else if (m_canvas.isEditingPathMode()) {
        deleteSelectedPoints(edited);
    } else if (m_canvas.isPenToolMode()) {
        CanvasInternals::interaction(m_canvas).penTool().deleteLastPoint();
    }
    m_canvas.updateToolbarSizeProperties();
    m_canvas.hideParameterPopover();
}

void CanvasKeys::deleteSelectedPoints(const EaselElementPtr &path)
{
    // The selection may name a shape's handle, a point twice, or one that an undo has taken away.
    QList<EaselControlPoint> remaining = pathPoints(*path);
    QList<QUuid> doomed;
    for (const EaselControlPoint &point : m_canvas.selectedControlPoints()) {
        if (remaining.removeOne(point))
            doomed.append(point.uuid());
    }

    m_canvas.markForDisplay(path);
    if (remaining.size() < 2) {
        if (EaselViewDataSource *source = m_canvas.dataSource()) {
            source->removeElement(path);
            m_canvas.setEditingElement(nullptr);
        }
        return;
    }
    for (const QUuid &uuid : std::as_const(doomed))
        path->removePathPoint(uuid);
    m_canvas.setSelectedControlPoints({});
    m_canvas.markForDisplay(path);
}

void CanvasKeys::handleEscapeKey()
{
    if (m_canvas.isPenToolMode()) {
        CanvasInternals::interaction(m_canvas).penTool().quit(QZQuitPenToolEventType::escapeKey);
    } else if (m_canvas.editingMode() == EaselEditingMode::Shape) {
        m_canvas.setEditingMode(EaselEditingMode::Selecting);
    } else if (m_canvas.customScaleEditor()) {
        // The media stays while its frame is cropped and follows it afterwards; no one undo step takes back both.
        interruptEdit();
        m_canvas.teardownCustomScaleEditor();
    } else if (m_canvas.editingElement()) {
        m_canvas.setEditingElement(nullptr);
    } else if (!m_canvas.selectedIndexes().isEmpty()) {
        // A host need not announce this change, so what depends on the selection is closed here.
        m_canvas.endTextEditing();
        m_canvas.hideParameterPopover();
        CanvasInternals::interaction(m_canvas).setSelection({});
    }
    m_canvas.updateToolbarSizeProperties();
}

} // namespace qz
