#pragma once

#include <easel/canvas/EaselViewDataSource.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/interaction/Drag.h>

#include <QObject>

namespace qz {

/// The anchors among an element's control points, in order.
QList<EaselControlPoint> pathPoints(EaselElement &element);

/// Draws a new path point by point. The path is the canvas's editing element; the host creates and keeps it.
class PenTool
{
public:
    explicit PenTool(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(PenTool)

    void press(const PointerState &pointer, bool isDouble);
    /// Removes the last point, and with the only one the path.
    void deleteLastPoint();
    /// Leaves the tool, closing the path if the data source wants that for this event.
    void quit(QZQuitPenToolEventType event);
    /// A path of fewer than two points is removed; any other becomes one undo step.
    void quit(bool closingPath);
    /// Ends a press that is still held, so that what follows is no part of its undo step.
    void endPress();

    /// Says in the hint panel what the next click does.
    void updateHint();
    bool isOverFirstPoint(QPointF point) const;
    /// Marks what the rubber band covers while the pointer is at that point.
    void markRubberBand(QPointF pointer);

private:
    void createPath(QPointF point);
    void keepPath(const EaselElementPtr &path);
    void undoCreation(const EaselElementPtr &path);
    void redoCreation(const EaselElementPtr &path);
    template<typename Step>
    void registerCreationStep(const EaselElementPtr &path, Step step);
    QObject *creationTarget(const EaselElement &path);

    EaselViewController &m_canvas;
    /// Has a child for each unfinished path, the target of the steps that undo and redo its creation.
    QObject m_creations;
    bool m_isQuitting = false;
};

} // namespace qz
