/*
 * Fits a frame into the widget's rectangle and paints it turned, flipped and aligned as the
 * properties ask. Both setters only store their value and request a repaint, and the observers do
 * the same when a watched property changes. The geometry is worked out afresh in each paintEvent,
 * so no placement can go stale.
 */
#include <figura/media/QZMediaFillImageProperties.h>
#include <platform/KeyPath.h>
#include <showcase/inspector/CueProperties.h>
#include <showcase/inspector/PreviewView.h>

#include <QPainter>

namespace qz::showcase {
namespace {

QRectF aligned(const QSizeF &size, QZScaleAlignment alignment, const QRectF &screen)
{
    // The alignment counts row by row through a 3 × 3 grid: 5 gives row 1, column 2, which is half
    // the spare height and all the spare width. Slack is negative for a picture larger than the
    // screen, and the same sum then shares out the overhang.
    const auto [row, column] = std::div(int(alignment), 3);
    const QSizeF slack = screen.size() - size;
    return {screen.topLeft() + QPointF(slack.width() * column / 2, slack.height() * row / 2), size};
}

} // namespace

void PreviewView::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void PreviewView::setImageProperties(std::shared_ptr<QZMediaFillImageProperties> properties)
{
    // The observers hold a raw pointer to the old properties, so they go before the assignment can
    // free that object.
    m_observations.clear();
    m_properties = std::move(properties);
    for (const char *key :
         {"scaleBehavior", "scaleAlignment", "isFlippedHorizontally", "isFlippedVertically", "nativeRotation"})
        m_observations.push_back(observeKeyPath(m_properties.get(), key, [this] { update(); }));
    update();
}

void PreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_properties)
        return defaultThumbnailIcon(LoupeItemContentType::audio).paint(&painter, rect());
    if (m_frame.isNull())
        return;
    // The scale rectangle takes the whole area for the whole picture, as it is in the file.
    if (m_properties->scaleBehavior() == QZScaleBehavior::customScale)
        return painter.drawImage(rect(), m_frame);

    // The size is measured after the turn: a 400 × 300 frame at 90 degrees is scaled as 300 × 400.
    const QTransform turn = QTransform().rotate(int(m_properties->nativeRotation()));
    const QSizeF turnedSize = turn.mapRect(QRectF(m_frame.rect())).size();
    const QSizeF shownSize = scaledRect(m_properties->scaleBehavior(), turnedSize, rect()).size();
    const QRectF place = aligned(shownSize, m_properties->scaleAlignment(), rect());

    painter.translate(place.center());
    painter.scale(m_properties->isFlippedHorizontally() ? -1 : 1, m_properties->isFlippedVertically() ? -1 : 1);
    painter.setTransform(turn, true);
    // The painter turns the picture again, so the rectangle is given with its sides swapped back.
    // The origin lies at its center, which keeps it in place.
    painter.drawImage(turn.mapRect(place.translated(-place.center())), m_frame);
}

} // namespace qz::showcase
