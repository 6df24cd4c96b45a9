/*
 * Adds an anchor on the press and, once the pointer moves, passes the movement on to a nested
 * ControlPointDrag that pulls a handle out of that anchor. The undo gesture opens in the
 * constructor, before the path is touched, so that the point and its handle share one group.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselElement.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/PenDrag.h>

namespace qz {

PenDrag::PenDrag(EaselViewController &canvas, const PointerState &, EaselElementPtr path)
    : Drag(canvas, MouseDragOperation::penTool)
    , m_path(std::move(path))
    , m_gesture(std::in_place, canvas.undoManager(), UndoManager::GestureGrouping::grouped)
{}

void PenDrag::begin(const PointerState &press)
{
    m_point = m_path->addPathPoint({QUuid::createUuid(), press.point, EaselControlPointType::pathPoint, m_path.get()});
    if (!m_point) {
        CanvasInternals::interaction(m_canvas).endDrag();
        return;
    }
    m_canvas.setSelectedControlPoints({*m_point});
    // A drag without travel lets the path settle around its new point.
    ControlPointDrag(m_canvas, press, m_path, {*m_point}).finish();
    m_canvas.elementNeedsDisplay(m_path);
}

void PenDrag::update(const PointerState &pointer)
{
    if (!m_handleDrag) {
        m_path->togglePathPoint(m_point->uuid());
        const QList<EaselControlPoint> handles = m_path->relatedPoints(*m_point);
        if (handles.isEmpty())
            return;
        // The last related point serves as the outgoing handle. Later updates skip this block and
        // move the same handle.
        const QList<EaselControlPoint> outgoing{handles.last()};
        m_canvas.setSelectedControlPoints(outgoing);
        m_handleDrag.emplace(m_canvas, pointer, m_path, outgoing);
    }
    m_handleDrag->movePoints(pointer);
    CanvasInternals::feedback(m_canvas).hideReadOut();
}

void PenDrag::finish()
{
    // The nested drag ends before the gesture is reset; otherwise whatever it registers would fall
    // outside the group.
    if (m_handleDrag)
        m_handleDrag->finish();
    m_gesture.reset();
    m_canvas.markForDisplay(m_path);
}

} // namespace qz
