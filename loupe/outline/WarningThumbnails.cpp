/*
 * Paints a shade and a warning icon over a copy of a thumbnail, either across the whole picture or
 * on the slices of invalid children. Null thumbnails come back null.
 */
#include <loupe/outline/WarningThumbnails.h>
#include <loupe/shell/Inspector.h>
#include <outside/sundry/TintedImage.h>
#include <platform/Rect.h>

#include <QIcon>
#include <QPainter>

namespace qz {

namespace {

// An alpha of 153 out of 255 is 60 % black.
constexpr QColor shade{0, 0, 0, 153};
constexpr double nonAlphaValueLoss = 0.8;
/// Of the shorter side of what it marks.
constexpr double iconShare = 0.6;

void drawWarningIcon(QPainter &painter, const QRectF &marked)
{
    const QIcon icon = Inspector::bundle().icon(Inspector::invalidActionWarning);
    // Sized by the shorter side, so that the icon fits a narrow slice too: 64 by 36 gives 0.6 * 36
    // = 21.6.
    const double side = iconShare * std::min(marked.width(), marked.height());
    icon.paint(&painter, centeredOn(marked.center(), {side, side}).toRect());
}

} // namespace

QImage actionThumbnailWithWarningIcon(const QImage &thumbnail)
{
    if (thumbnail.isNull())
        return {};
    QImage marked = tinted(thumbnail, shade, nonAlphaValueLoss);
    QPainter painter(&marked);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    drawWarningIcon(painter, QRectF({}, marked.deviceIndependentSize()));
    painter.end();
    return marked;
}

QImage cueThumbnailWithWarningIcons(const QImage &thumbnail, const QList<bool> &childValidity)
{
    // An empty list contains no false either, so the division below never has a zero count.
    if (thumbnail.isNull() || !childValidity.contains(false))
        return thumbnail;

    QImage marked = thumbnail.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSizeF size = marked.deviceIndependentSize();
    // With a width of 90 and three children a slice is 30 wide, and child 1 covers 30 to 60.
    const double sliceWidth = size.width() / double(childValidity.size());
    QPainter painter(&marked);
    for (int child = 0; child < childValidity.size(); ++child) {
        if (childValidity[child])
            continue;
        const QRectF slice(child * sliceWidth, 0, sliceWidth, size.height());
        // The shade keeps the picture's transparency, while the icon is drawn in full even over
        // transparent parts. The mode is therefore set anew for each slice.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(slice, shade);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawWarningIcon(painter, slice);
    }
    painter.end();
    return marked;
}

} // namespace qz
