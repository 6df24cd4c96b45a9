/*
 * Drags one or two existing guidelines, or a new one that is created only once the pointer is over
 * the canvas view. While the drag runs, guidelines move directly and nothing is registered for
 * undo. On release, each guideline is committed by itself: in view it registers a move or an
 * insertion, out of view it is removed. Whether a start location is recorded tells an existing
 * guideline from a new one throughout.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselCursor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/GuidelineDrag.h>
#include <easel/interaction/UndoNames.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>
#include <platform/controls/Formatter.h>

namespace qz {
namespace {

using Orientation = QZRulerGuidelineOrientation;

constexpr QPointF disappearingCursorHotSpot(2, 2);

// Asks for display on both sides of the change, so that the old place is redrawn as well as the
// new one.
void moveGuideline(EaselViewController &canvas, const EaselRulerGuidelinePtr &guideline, double location)
{
    canvas.guidelineNeedsDisplay(guideline);
    guideline->setLocation(location);
    canvas.guidelineNeedsDisplay(guideline);
}

void removeGuideline(EaselViewController &canvas, const EaselRulerGuidelinePtr &guideline)
{
    if (EaselViewDelegate *delegate = canvas.delegate())
        delegate->removeRulerGuideline(guideline);
    canvas.guidelineNeedsDisplay(guideline);
}

void registerMove(EaselViewController &canvas, const EaselRulerGuidelinePtr &guideline, double oldLocation)
{
    UndoManager *manager = canvas.undoManager();
    if (!manager)
        return;
    // The opposite step is registered before the guideline moves, while location() still gives the
    // place to return to. After a drag from 100 to 250, the undo registers 250 and then moves back
    // to 100.
    manager->registerUndo(&canvas, [guideline, oldLocation](EaselViewController &target) {
        registerMove(target, guideline, guideline->location());
        moveGuideline(target, guideline, oldLocation);
    });
    manager->setActionName(canvasUndoNames::moveGuideline);
}

void registerInsertion(EaselViewController &canvas, const EaselRulerGuidelinePtr &guideline)
{
    if (UndoManager *manager = canvas.undoManager()) {
        manager->registerUndo(&canvas,
                              [guideline](EaselViewController &target) { removeGuideline(target, guideline); });
        manager->setActionName(canvasUndoNames::insertGuideline);
    }
}

} // namespace

// Either guideline of the pair may be missing. Those present keep their location at the press, for
// the undo or for a deletion.
GuidelineDrag::GuidelineDrag(EaselViewController &canvas, const PointerState &,
                             const EaselRulerGuidelinePair &guidelines)
    : Drag(canvas, MouseDragOperation::guideline)
{
    if (guidelines.horizontal)
        m_horizontal = {guidelines.horizontal, guidelines.horizontal->location()};
    if (guidelines.vertical)
        m_vertical = {guidelines.vertical, guidelines.vertical->location()};
}

GuidelineDrag::GuidelineDrag(EaselViewController &canvas, const PointerState &, Qt::Orientation ruler)
    : Drag(canvas, MouseDragOperation::guideline)
    , m_pendingOrientation(ruler == Qt::Vertical ? Orientation::vertical : Orientation::horizontal)
{}

void GuidelineDrag::begin(const PointerState &)
{
    // Only a pull from a ruler sets a cursor here; a drag of existing guidelines gets its cursor
    // in update().
    if (m_pendingOrientation) {
        const bool isVertical = m_pendingOrientation == Orientation::vertical;
        CanvasInternals::feedback(m_canvas).setCursor(
            easelCursor(isVertical ? EaselCursor::scaleLeftRight : EaselCursor::scaleUpDown));
    }
}

void GuidelineDrag::update(const PointerState &pointer)
{
    // The exchange empties the pending orientation, so creation is attempted once per drag, even
    // if no guideline comes of it.
    if (m_pendingOrientation && containsPoint(m_canvas.canvasView()->rect(), pointer.viewPoint))
        createGuideline(*std::exchange(m_pendingOrientation, std::nullopt), pointer.point);
    // Collected after the creation step, so a new guideline is already placed and shown in this
    // same update. The pair is empty as long as the pointer has not entered the view.
    const EaselRulerGuidelinePair dragged{m_horizontal.guideline, m_vertical.guideline};
    if (dragged.isEmpty())
        return;

    // One guideline out of view is enough to change the cursor and hide the read-out, though
    // commit() later judges each one separately.
    bool isAway = false;
    for (const auto &[guideline, location] :
         {std::pair(dragged.horizontal, pointer.point.y()), std::pair(dragged.vertical, pointer.point.x())}) {
        if (guideline) {
            moveGuideline(m_canvas, guideline, location);
            isAway = isAway || !isInView(*guideline);
        }
    }

    CanvasFeedback &feedback = CanvasInternals::feedback(m_canvas);
    // Loaded the first time it is needed and kept for the rest of the drag.
    if (isAway && !m_disappearingCursor) {
        m_disappearingCursor = easelBundle().cursor(QStringLiteral("CanvasDisappearingItem"), disappearingCursorHotSpot,
                                                    m_canvas.devicePixelRatioF());
    }
    feedback.setCursor(isAway ? *m_disappearingCursor : *CanvasGuides::cursorFor(dragged));
    feedback.showReadOut(isAway ? QString() : readOutText(), pointer.point);
}

void GuidelineDrag::finish()
{
    // Spans both commits, so that moving a crossing pair is undone as one step.
    const UndoGroup group(m_canvas.undoManager());
    for (const Held &held : {m_horizontal, m_vertical}) {
        if (held.guideline)
            commit(held);
    }
    CanvasInternals::feedback(m_canvas).setCursor(Qt::ArrowCursor);
}

void GuidelineDrag::createGuideline(Orientation orientation, QPointF point)
{
    EaselViewDelegate *delegate = m_canvas.delegate();
    if (!delegate)
        return;
    // Creation stays out of the undo history, because only commit() knows whether the guideline
    // will be kept. Its start location is left empty to mark it as new.
    const UndoDisabler disabler(m_canvas.undoManager());
    if (orientation == Orientation::vertical)
        m_vertical.guideline = delegate->createRulerGuideline(orientation, point.x());
    else
        m_horizontal.guideline = delegate->createRulerGuideline(orientation, point.y());
}

bool GuidelineDrag::isInView(const EaselRulerGuideline &guideline) const
{
    const QRectF area = m_canvas.visibleArea();
    // Tests one end of the line laid across the visible area, not the whole canvas.
    return containsPoint(area, lineAcross(guideline, area).p1());
}

QString GuidelineDrag::readOutText() const
{
    // Locations are divided by the unit's ratio: with a ratio of 72, location 144 reads as 2. A
    // vertical guideline supplies x and a horizontal one y.
    const CanvasFeedback::Unit unit = CanvasInternals::feedback(m_canvas).unit();
    const auto text = [&](const Held &held) {
        return fixedPoint(held.guideline->location() / unit.ratio, 1) + unit.label;
    };
    if (m_horizontal.guideline && m_vertical.guideline)
        return QStringLiteral("x: %1  y: %2").arg(text(m_vertical), text(m_horizontal));
    // At least one guideline is held here, since update() returns early otherwise.
    return text(m_vertical.guideline ? m_vertical : m_horizontal);
}

// Four cases follow from being in view and having a start location. Only the removal of a new
// guideline runs with undo disabled.
void GuidelineDrag::commit(const Held &held)
{
    if (isInView(*held.guideline)) {
        if (held.startLocation)
            registerMove(m_canvas, held.guideline, *held.startLocation);
        else
            registerInsertion(m_canvas, held.guideline);
    } else if (held.startLocation) {
        // If the host undoes the deletion, the guideline comes back where the drag found it.
        removeGuideline(m_canvas, held.guideline);
        held.guideline->setLocation(*held.startLocation);
    } else {
        // Creation was not registered either, so a guideline pulled out and dropped out of view
        // leaves no undo step.
        const UndoDisabler disabler(m_canvas.undoManager());
        removeGuideline(m_canvas, held.guideline);
    }
}

} // namespace qz
