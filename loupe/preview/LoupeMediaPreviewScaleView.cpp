/*
 * Draws a rectangle with handles and turns mouse drags into new rectangles. A press stores the
 * starting state in m_drag, each move derives a rectangle from that state and reports it to the
 * delegate, and a release or hiding ends the drag with dragFinished(). m_rect is in view
 * coordinates, while the delegate gets it relative to the corner of limits().
 */
#include <loupe/preview/LoupeMediaPreviewScaleView.h>
#include <loupe/preview/ScalingRectGeometry.h>
#include <platform/Rect.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qz {

namespace {

/// A press on the body this close to the bottom starts no move.
constexpr double bottomBandHeight = 8;
constexpr QColor veilColor{255, 255, 255, 128};
constexpr QColor handleOutlineColor{128, 128, 128};

} // namespace

LoupeMediaPreviewScaleView::LoupeMediaPreviewScaleView(QWidget *parent)
    : QWidget(parent)
{
    // Brings moves without a pressed button, which mouseMoveEvent() needs to update the cursor.
    setMouseTracking(true);
}

QRectF LoupeMediaPreviewScaleView::limits() const
{
    return QRectF(rect()).adjusted(viewOutset, viewOutset, -viewOutset, -viewOutset);
}

void LoupeMediaPreviewScaleView::setCustomScalingRect(const QRectF &rect)
{
    m_rect = rect;
    // Handles are derived from the rectangle, so both change together here. An empty list makes
    // paintEvent() draw nothing.
    m_handles = scalingRect::handles(rect);
    update();
}

void LoupeMediaPreviewScaleView::clear()
{
    // Ends the drag without a signal, so a caller that needs an undo step must settle it first.
    m_drag.reset();
    m_rect = {};
    m_handles.clear();
    update();
}

LoupeMediaPreviewScaleView::Hit LoupeMediaPreviewScaleView::elementUnderPoint(QPointF point) const
{
    // Handles are tried before the body, since they overlap it. The first match wins.
    for (const QZElementHandle &handle : m_handles) {
        if (containsPoint(handle.rectWith(QZElementHandleSize), point))
            return {true, handle};
    }
    return {containsPoint(m_rect, point), {}};
}

void LoupeMediaPreviewScaleView::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    const Hit hit = elementUnderPoint(point);
    // The band holds back moves of the body alone, and a handle there can still be dragged.
    const bool isInBottomBand = hit.handle.isNone() && point.y() > limits().height() - bottomBandHeight;
    if (event->button() != Qt::LeftButton || !hit.isElement || isInBottomBand)
        event->ignore();
    else
        m_drag = Drag{m_rect, point, hit.handle};
}

void LoupeMediaPreviewScaleView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag) {
        setCustomScalingRect(draggedRect(*event));
        report();
    } else if (event->buttons() == Qt::NoButton) {
        setCursor(elementUnderPoint(event->position()).handle.cursorForScaling());
    } else {
        event->ignore();
    }
}

void LoupeMediaPreviewScaleView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_drag || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_drag.reset();
    // The delegate gets the final rectangle before dragFinished(), which may close the undo step.
    // A click without a move is reported too.
    report();
    Q_EMIT dragFinished();
}

// A hidden widget never sees the release.
void LoupeMediaPreviewScaleView::hideEvent(QHideEvent *)
{
    if (std::exchange(m_drag, std::nullopt))
        Q_EMIT dragFinished();
}

QRectF LoupeMediaPreviewScaleView::draggedRect(const QMouseEvent &event) const
{
    // Measured from the press and applied to the original rectangle, so limiting one step doesn't
    // affect the next. A press at (50, 50) now at (70, 45) gives (20, -5).
    const QPointF displacement = event.position() - m_drag->startingPoint;
    if (m_drag->handle.isNone())
        return scalingRect::validateMoveBounds(m_drag->originalRect.translated(displacement), limits());

    // The modifiers are read at each move, so pressing or releasing Shift or Alt takes effect in
    // mid-drag.
    const bool preservingAspect = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool preservingCenter = event.modifiers().testFlag(Qt::AltModifier);
    return scalingRect::validateResizeBounds(scalingRect::resizedBoundsMoving(m_drag->originalRect, m_drag->handle,
                                                                              displacement, preservingAspect,
                                                                              preservingCenter),
                                             limits());
}

void LoupeMediaPreviewScaleView::report()
{
    if (auto *delegate = m_delegate.get())
        delegate->didChangeCustomScalingRect(m_rect.translated(-viewOutset, -viewOutset));
}

void LoupeMediaPreviewScaleView::paintEvent(QPaintEvent *)
{
    if (m_handles.empty())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A path fills by the odd-even rule, so the inner rectangle becomes a hole in the veil. It is
    // cut to the limits because any part beyond them would be filled instead.
    QPainterPath outside;
    outside.addRect(limits());
    outside.addRect(m_rect.intersected(limits()));
    painter.fillPath(outside, veilColor);

    painter.setBrush(Qt::black);
    painter.setPen(QPen(handleOutlineColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const QZElementHandle &handle : m_handles)
        painter.drawRect(handle.rectWith(QZElementHandleSize));
}

} // namespace qz
