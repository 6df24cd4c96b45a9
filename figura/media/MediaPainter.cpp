#include <figura/media/MediaPainter.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <QHashFunctions>

#include <cmath>

namespace qz {

namespace {

const QColor veilColor = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
constexpr double outlineBandWidth = 5;
/// Qt samples a scaled or turned picture step by step along each row from where the row's run starts, so such a picture
/// is drawn in tiles of this many device pixels square, counted from the corner of the device. A layer's image, which
/// the picture is drawn into inside its outline, begins a whole number of them from where that of a repaint of all of
/// it would.
constexpr int turnedTilePixels = 256;

/// Halves `pixels` for as long as at least `needed` remain: smooth scaling drops pixels beyond a factor of two.
int halvedTowards(int pixels, double needed)
{
    while (pixels > 1 && pixels / 2 >= needed)
        pixels /= 2;
    return pixels;
}

} // namespace

void MediaPainter::draw(DrawingContext &context, const QImage &bitmap, const Placement &placement,
                        const QPainterPath &outline)
{
    QPainterPath inside = outline;
    inside.setFillRule(Qt::WindingFill);
    context.drawInside(inside, [&](DrawingContext &content) { drawWhole(content, bitmap, placement); });
}

void MediaPainter::drawForEditing(DrawingContext &context, const QImage &bitmap, const Placement &placement,
                                  const QPainterPath &outline)
{
    if (!isDrawable(placement.rect))
        return;
    drawWhole(context, bitmap, placement);

    QPainterPath picture;
    picture.addRect(placement.rect);
    picture = placement.rotation.map(picture);

    QPainterPath eitherButNotBoth = picture;
    eitherButNotBoth.addPath(outline);
    eitherButNotBoth.setFillRule(Qt::OddEvenFill);
    context.drawInside(eitherButNotBoth, [&](DrawingContext &veil) {
        veil.strokePath(outline, veilColor, outlineBandWidth);
        veil.fillPath(picture, veilColor);
    });
}

void MediaPainter::drawWhole(DrawingContext &context, const QImage &bitmap, const Placement &placement)
{
    const QRectF rect = placement.rect.normalized();
    if (!isDrawable(rect) || rect.isEmpty())
        return;
    const DrawingContext::SavedState saved(context);
    QPainter &painter = context.painter();
    painter.setTransform(placement.rotation, true);
    const QRectF visible = context.visibleRect();
    if (!intersects(rect, visible))
        return;
    const QImage image = reduced(bitmap, rect.size() * context.deviceScale());
    const QTransform toDevice = painter.deviceTransform();
    // A picture whose pixels land on the device's whole is copied, which comes out alike however it is cut. A tile's
    // transparent pixels leave those under them as they are only when blended over them.
    const QTransform imageToDevice =
        QTransform(rect.width() / image.width(), 0, 0, rect.height() / image.height(), rect.left(), rect.top())
        * toDevice;
    const bool isCopied = imageToDevice.type() <= QTransform::TxTranslate
                          && imageToDevice.dx() == std::round(imageToDevice.dx())
                          && imageToDevice.dy() == std::round(imageToDevice.dy());
    if (isCopied || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter.drawImage(rect, image);
        return;
    }
    // Each tile is drawn whole on an image of its own: how Qt rasterises and samples a run depends on where it
    // starts and ends.
    const QRect shown = (toDevice.mapRect(rect) & toDevice.mapRect(visible)).toAlignedRect();
    QImage tile(turnedTilePixels, turnedTilePixels, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull() || shown.isEmpty())
        return;
    const QPolygonF outline = toDevice.map(QPolygonF(rect));
    painter.setWorldTransform({});
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const auto onGrid = [](int pixel) { return int(std::floor(double(pixel) / turnedTilePixels)) * turnedTilePixels; };
    for (int top = onGrid(shown.top()); top <= shown.bottom(); top += turnedTilePixels) {
        for (int left = onGrid(shown.left()); left <= shown.right(); left += turnedTilePixels) {
            QPolygonF square(QRectF(left, top, turnedTilePixels, turnedTilePixels));
            if (square.intersected(outline).isEmpty())
                continue;
            tile.fill(Qt::transparent);
            {
                QPainter onTile(&tile);
                onTile.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                onTile.setTransform(toDevice * QTransform::fromTranslate(-left, -top));
                onTile.drawImage(rect, image);
            }
            painter.drawImage(QPoint(left, top), tile);
        }
    }
}

QImage MediaPainter::reduced(const QImage &bitmap, const QSizeF &devicePixels)
{
    const QSize size(halvedTowards(bitmap.width(), devicePixels.width()),
                     halvedTowards(bitmap.height(), devicePixels.height()));
    if (size == bitmap.size())
        return bitmap;

    const size_t key = qHashMulti(0, bitmap.cacheKey(), size.width(), size.height());
    QImage image = m_reduced.find(key);
    if (image.isNull()) {
        image = bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_reduced.insert(key, image);
    }
    return image;
}

} // namespace qz
