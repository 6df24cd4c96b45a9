#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/PanDrag.h>

namespace qz {

PanDrag::PanDrag(EaselViewController &canvas, const PointerState &press)
    : Drag(canvas, MouseDragOperation::pan)
    , m_grabbedPoint(press.point)
{}

void PanDrag::begin(const PointerState &)
{
    CanvasInternals::feedback(m_canvas).setCursor(Qt::OpenHandCursor);
}

void PanDrag::update(const PointerState &pointer)
{
    CanvasInternals::feedback(m_canvas).setCursor(Qt::ClosedHandCursor);
    // Mapped afresh: a repeated step brings the canvas point from before the last scroll.
    EaselScrollView *view = m_canvas.scrollView();
    view->scrollBy(m_grabbedPoint - view->mapToDocument(pointer.viewPoint));
}

} // namespace qz
