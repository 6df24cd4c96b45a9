/*
 * Paints the picture centred on a grey ground and keeps a copy scaled to device pixels, so that
 * repaints at the same size needn't scale again.
 */
#include <loupe/panels/LoupeThumbnailView.h>
#include <platform/controls/Theme.h>

#include <QPainter>
#include <QStyle>

namespace qz {

LoupeThumbnailView::LoupeThumbnailView(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFixedHeight(90);
    // No fixed width: it gives way to a scroll bar or to longer captions.
    setMaximumWidth(160);
}

void LoupeThumbnailView::setImage(const QImage &image)
{
    m_image = image;
    // paintEvent() compares sizes alone, so a new picture of equal size would otherwise be drawn
    // from the old copy.
    m_scaled = {};
    update();
}

void LoupeThumbnailView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), grey(0, 0.25));
    if (!m_image.isNull()) {
        const QSizeF natural = m_image.deviceIndependentSize();
        // In an area of 156 by 86, a picture of 400 by 100 shrinks to 156 by 39, while one of 50
        // by 40 keeps its size.
        const QSize shown = natural.scaled(natural.boundedTo(contentsRect().size()), Qt::KeepAspectRatio).toSize();
        const QSize pixels = (shown * devicePixelRatioF()).expandedTo({1, 1});
        if (m_scaled.size() != pixels)
            m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, shown, contentsRect()), m_scaled);
    }
    // QFrame opens its own painter on this widget, and two may not be active at once.
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace qz
