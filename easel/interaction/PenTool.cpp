/*
 * Turns presses into a path: the first has the data source create an element, later ones start a
 * PenDrag that adds a point, and quit() keeps the result or removes it. The canvas's editing
 * element is the shared state that tells whether a path is under way. Until the path is finished,
 * undoCreation() and redoCreation() register each other as the next step. keepPath() then
 * withdraws those steps and leaves one that removes the whole path.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/chrome/EaselPenToolViewController.h>
#include <easel/element/EaselElement.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/PenDrag.h>
#include <easel/interaction/PenTool.h>
#include <easel/interaction/UndoNames.h>
#include <platform/Rect.h>

#include <QScopedValueRollback>

namespace qz {
namespace {

/// In screen points; takes in the rubber band's width.
constexpr double rubberBandMargin = 2.0;

// Only anchors count, so an anchor that has curve handles still gives the hint for one point.
QString hintFor(EaselElement *path)
{
    if (!path)
        return QStringLiteral("Click anywhere to start your path");
    switch (pathPoints(*path).size()) {
    case 0:
        return QStringLiteral("Click to start your path.");
    case 1:
        return QStringLiteral("Click to create a line.\nClick and drag to create a curved line.");
    default:
        return QStringLiteral("Click the first point to close the path.\nPress escape to end editing.");
    }
}

} // namespace

QList<EaselControlPoint> pathPoints(EaselElement &element)
{
    // Filtering a local list leaves the element alone and keeps the order, so first() and last()
    // of the result are the two ends of the path.
    QList<EaselControlPoint> points = element.controlPoints();
    points.removeIf([](const EaselControlPoint &point) { return point.type() != EaselControlPointType::pathPoint; });
    return points;
}

PenTool::PenTool(EaselViewController &canvas)
    : m_canvas(canvas)
{}

// Registers the step on an object of the path's own rather than on the canvas, so that keepPath()
// can remove the steps of this creation without touching others.
template<typename Step>
void PenTool::registerCreationStep(const EaselElementPtr &path, Step step)
{
    // The target goes with this tool, and the step is skipped from then on.
    if (UndoManager *manager = m_canvas.undoManager())
        manager->registerUndo(creationTarget(*path), [manager, step](QObject &) { step(*manager); });
}

QObject *PenTool::creationTarget(const EaselElement &path)
{
    // The uuid serves as object name, so undo and redo steps of one path find the same target,
    // while another path gets its own.
    const QString name = path.uuid().toString();
    auto *target = m_creations.findChild<QObject *>(name);
    if (!target) {
        target = new QObject(&m_creations);
        target->setObjectName(name);
    }
    return target;
}

void PenTool::press(const PointerState &pointer, bool isDouble)
{
    const EaselElementPtr path = m_canvas.editingElement();
    if (!path) {
        createPath(pointer.point);
        return;
    }
    if (path->controlPoints().isEmpty())
        return;

    const QList<EaselControlPoint> anchors = pathPoints(*path);
    // The first point is tested before the double click. A double click on it therefore quits as
    // clickedFirstPathPoint, and with a single anchor it does nothing. A press on the last anchor
    // falls through all branches, so no second point lands on top of it.
    if (isOverFirstPoint(pointer.point)) {
        if (anchors.size() >= 2) {
            quit(QZQuitPenToolEventType::clickedFirstPathPoint);
            m_canvas.elementNeedsDisplay(path);
        }
    } else if (isDouble) {
        quit(QZQuitPenToolEventType::doubleClicked);
    } else if (!anchors.isEmpty() && !containsPoint(m_canvas.rectForControlPoint(anchors.last()), pointer.point)) {
        CanvasInternals::interaction(m_canvas).beginDrag<PenDrag>(pointer, path);
        updateHint();
    }
}

void PenTool::deleteLastPoint()
{
    // Needs a path in editing, as the element is dereferenced at once. Three anchors become two
    // and two become one, with the tool still on; only the press on a lone anchor leaves it.
    const EaselElementPtr path = m_canvas.editingElement();
    const QList<EaselControlPoint> anchors = pathPoints(*path);
    if (anchors.size() >= 2) {
        // Marked before the removal, while the path still extends to the point that goes.
        m_canvas.markForDisplay(path);
        path->removePathPoint(anchors.last().uuid());
        updateHint();
    } else if (m_canvas.dataSource()) {
        // With fewer than two anchors left, quit() takes the path out of the data source.
        quit(false);
    }
}

void PenTool::quit(QZQuitPenToolEventType event)
{
    if (m_isQuitting)
        return;
    // The held press ends before the host is asked, so that shouldClosePath() sees the path as the
    // drag leaves it. Without a data source the path stays open.
    endPress();
    EaselViewDataSource *source = m_canvas.dataSource();
    quit(source && source->shouldClosePath(m_canvas.editingElement(), event));
}

void PenTool::quit(bool closingPath)
{
    // A host that hears of the finished path may well answer by leaving the tool itself.
    if (m_isQuitting)
        return;
    endPress();
    if (const EaselElementPtr path = m_canvas.editingElement()) {
        // The flag covers the calls to the host below and is cleared at the end of this block. If
        // no path was begun, the block is skipped and just the tool's state is reset.
        const QScopedValueRollback quitting(m_isQuitting, true);
        if (closingPath) {
            // Closing gets no undo step of its own, because the step from keepPath() takes back
            // the path as a whole.
            const UndoDisabler disabler(m_canvas.undoManager());
            path->closePath();
        }
        if (pathPoints(*path).size() >= 2)
            keepPath(path);
        else if (EaselViewDataSource *source = m_canvas.dataSource())
            source->removeElement(path);
    }

    m_canvas.setEditingElement(nullptr);
    m_canvas.setIsPenToolMode(false);
    CanvasInternals::feedback(m_canvas).hideReadOut();
    m_canvas.scrollView()->setDocumentNeedsDisplay();
    m_canvas.updateToolbarSizeProperties();
}

void PenTool::endPress()
{
    // The check leaves a drag of any other kind running. It also makes a second call harmless, as
    // when quit(event) goes on to quit(bool).
    if (CanvasInternals::interaction(m_canvas).mouseDragOperation() == MouseDragOperation::penTool)
        CanvasInternals::interaction(m_canvas).interruptGesture();
}

void PenTool::updateHint()
{
    if (m_canvas.isPenToolMode())
        CanvasInternals::penToolHelperViewController(m_canvas)->setText(hintFor(m_canvas.editingElement().get()));
}

bool PenTool::isOverFirstPoint(QPointF point) const
{
    const EaselElementPtr path = m_canvas.editingElement();
    const QList<EaselControlPoint> points = path ? path->controlPoints() : QList<EaselControlPoint>();
    return !points.isEmpty() && containsPoint(m_canvas.rectForControlPoint(points.first()), point);
}

void PenTool::markRubberBand(QPointF pointer)
{
    const EaselElementPtr path = m_canvas.isPenToolMode() ? m_canvas.editingElement() : nullptr;
    const QList<EaselControlPoint> anchors = path ? pathPoints(*path) : QList<EaselControlPoint>();
    if (anchors.isEmpty())
        return;
    // The area spans the last anchor, its handles and the pointer. With the anchor at (10, 10), a
    // handle at (20, 60) and the pointer at (50, 30), it runs from (10, 10) to (50, 60).
    QRectF area = spanning(anchors.last().point(), pointer);
    for (const EaselControlPoint &handle : path->relatedPoints(anchors.last()))
        area = united(area, spanning(handle.point(), pointer));
    // The margin is in screen points and the area in canvas units, hence the division: at
    // magnification 4 it adds 0.5 units, at 0.5 it adds 4.
    m_canvas.scrollView()->setDocumentNeedsDisplay(outset(area, rubberBandMargin / m_canvas.magnificationFactor()));
}

void PenTool::createPath(QPointF point)
{
    EaselElementPtr path;
    if (EaselViewDataSource *source = m_canvas.dataSource()) {
        // Registration is off just for the host's creation. It must be on again below, where the
        // tool registers its own step. If the host returns no element, nothing is registered.
        const UndoDisabler disabler(m_canvas.undoManager());
        path = source->createElement(point);
        if (path)
            m_canvas.setEditingElement(path);
    }
    if (UndoManager *manager = m_canvas.undoManager(); manager && path) {
        manager->setActionName(canvasUndoNames::createElement);
        registerCreationStep(path, [this, path](UndoManager &) { undoCreation(path); });
    }
}

void PenTool::keepPath(const EaselElementPtr &path)
{
    path->updateBounds();
    if (EaselViewSelectionController *selection = m_canvas.selectionController())
        selection->addSelectionIndexes({0});

    // The unique_ptr takes the target over from m_creations and deletes it on return, after its
    // steps have been removed from the manager. From here on the creation can no longer be undone
    // or redone by itself.
    const std::unique_ptr<QObject> creation(creationTarget(*path));
    if (UndoManager *manager = m_canvas.undoManager())
        manager->removeAllActions(creation.get());
    if (EaselViewDataSource *source = m_canvas.dataSource())
        source->penToolElementDidFinish(path);

    if (UndoManager *manager = m_canvas.undoManager()) {
        manager->setActionName(canvasUndoNames::addPath);
        // The step shares ownership of the path and looks up the data source when it runs, not
        // now.
        manager->registerUndo(&m_canvas, [path](EaselViewController &canvas) {
            if (EaselViewDataSource *source = canvas.dataSource())
                source->removeElement(path);
        });
    }
}

void PenTool::undoCreation(const EaselElementPtr &path)
{
    {
        // The editing element is cleared before quit(), which then finds no path and neither keeps
        // it nor removes it a second time. The opposite step is registered after this block, once
        // registration is on again.
        const UndoDisabler disabler(m_canvas.undoManager());
        m_canvas.removeCanvasElements({path});
        m_canvas.setEditingElement(nullptr);
        quit(false);
    }
    registerCreationStep(path, [this, path](UndoManager &manager) {
        manager.setActionName(canvasUndoNames::removeElement);
        redoCreation(path);
    });
}

void PenTool::redoCreation(const EaselElementPtr &path)
{
    // Pen mode comes first because entering it clears the editing element; set earlier, the path
    // would be lost again.
    m_canvas.setEditingMode(EaselEditingMode::Pen);
    {
        const UndoDisabler disabler(m_canvas.undoManager());
        if (EaselViewDataSource *source = m_canvas.dataSource())
            source->addElement(path);
        m_canvas.setEditingElement(path);
    }
    registerCreationStep(path, [this, path](UndoManager &manager) {
        manager.setActionName(canvasUndoNames::createElement);
        undoCreation(path);
    });
}

} // namespace qz
