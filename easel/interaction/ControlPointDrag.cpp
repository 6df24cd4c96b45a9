/*
 * Passes the element its start point and the current pointer at each step, both turned back into
 * its unrotated frame, and brackets the steps with one start and one end call. The end comes from
 * finish(), or from the destructor if the drag never finished.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/EaselElement.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/ControlPointDrag.h>
#include <outside/sundry/Geometry.h>

namespace qz {

ControlPointDrag::ControlPointDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
                                   const QList<EaselControlPoint> &points)
    : Drag(canvas, MouseDragOperation::customElementHandle)
    , m_element(std::move(element))
    , m_startPoint(press.point)
{
    m_element->startControlPointDrag(points);
    m_startBounds = m_element->bounds();
}

ControlPointDrag::~ControlPointDrag()
{
    // Keeps the end call from being made twice after finish().
    if (!m_isFinished)
        m_element->endControlPointDrag();
}

void ControlPointDrag::update(const PointerState &pointer)
{
    movePoints(pointer);
    const QList<EaselControlPoint> selected = m_canvas.selectedControlPoints();
    if (const EaselElement *owner = selected.size() == 1 ? selected.first().element() : nullptr)
        CanvasInternals::feedback(m_canvas).showElementReadOut(*owner, EaselElementOperationType::controlPointDrag,
                                                               pointer.point);
}

void ControlPointDrag::finish()
{
    m_isFinished = true;
    m_canvas.markForDisplay(m_element);
    m_element->endControlPointDrag();
    m_canvas.markForDisplay(m_element);
}

void ControlPointDrag::movePoints(const PointerState &pointer)
{
    // Uses the bounds from the press, because the current ones change as points move and would
    // shift the mapping between steps.
    const QTransform unturn = transformForBounds(m_startBounds, -flippedDegreeAngle(m_element->rotation()));
    // Marked before and after, to redraw both the area left and the area entered.
    m_canvas.markForDisplay(m_element);
    m_element->continueControlPointDrag(unturn.map(m_startPoint), unturn.map(pointer.point), pointer.modifiers);
    m_canvas.markForDisplay(m_element);
}

} // namespace qz
