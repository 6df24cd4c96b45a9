#include <figura/media/MediaPainter.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <QHashFunctions>

namespace qz {

namespace {

const QColor veilColor = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
constexpr double outlineBandWidth = 5;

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
    context.painter().setTransform(placement.rotation, true);
    if (intersects(rect, context.visibleRect()))
        context.painter().drawImage(rect, reduced(bitmap, rect.size() * context.deviceScale()));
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
