#include <easel/drawing/PixelCopy.h>

#include <algorithm>
#include <cstring>

namespace qz {

bool copyPixels(const QImage &from, QImage &to, const QRegion &pixels, QPoint offset)
{
    if (from.format() != to.format() || !to.isDetached() || to.depth() % 8 != 0)
        return false;
    const qsizetype bytesPerPixel = to.depth() / 8;
    uchar *const toBits = to.bits();
    const uchar *const fromBits = from.constBits();
    for (const QRect &part : pixels.intersected(to.rect() & from.rect().translated(offset))) {
        const qsizetype start = part.left() * bytesPerPixel;
        const qsizetype fromStart = (part.left() - offset.x()) * bytesPerPixel;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(toBits + y * to.bytesPerLine() + start,
                        fromBits + (y - offset.y()) * from.bytesPerLine() + fromStart,
                        size_t(part.width() * bytesPerPixel));
    }
    return true;
}

bool fillPixels(QImage &to, const QRegion &pixels, QRgb opaque)
{
    const QImage::Format format = to.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || qAlpha(opaque) != 255 || !to.isDetached())
        return false;
    for (const QRect &part : pixels.intersected(to.rect())) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(to.scanLine(y)) + part.left(), part.width(), opaque);
    }
    return true;
}

} // namespace qz
