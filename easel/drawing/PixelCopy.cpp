#include <easel/drawing/PixelCopy.h>
#include <platform/Rect.h>

#include <QPaintEngine>
#include <QPainter>
#include <QRgba64>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qz {
namespace {

/// Sixteen bits of fraction, as the painter's rasteriser counts the part of a pixel that an edge covers.
using Fixed = int;
constexpr Fixed fixedOne = 1 << 16;

Fixed toFixed(double value)
{
    return Fixed(value * 65536.);
}

/// Each channel of a premultiplied pixel times `alpha` of 255, rounded as the painter rounds it.
constexpr quint32 byteMultiplied(quint32 pixel, quint32 alpha)
{
    quint32 redBlue = (pixel & 0xff00ff) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

/// Where the painter would draw and in what: an image that it paints on, the pixels that it may touch there, and the
/// premultiplied colour.
struct Target
{
    QImage *image = nullptr;
    const QRegion &clip;
    QRect clipRect;
    quint32 color = 0;
};

/// What a pixel becomes under the colour at a coverage: the colour as the coverage leaves it, over the part of the
/// pixel that it leaves.
struct Shade
{
    enum class Kind { none, fill, blend } kind;
    quint32 covered = 0;
    quint32 remaining = 0;
};

Shade shadeOf(quint32 color, int coverage)
{
    if (coverage <= 0)
        return {Shade::Kind::none};
    if (coverage == 255 && qAlpha(color) == 255)
        return {Shade::Kind::fill, color};
    const quint32 covered = coverage == 255 ? color : byteMultiplied(color, quint32(coverage));
    return {Shade::Kind::blend, covered, quint32(255 - qAlpha(covered))};
}

inline void blendRow(quint32 *pixels, int length, const Shade &shade)
{
    if (shade.kind == Shade::Kind::fill) {
        std::fill_n(pixels, length, shade.covered);
        return;
    }
    if (shade.kind != Shade::Kind::blend)
        return;
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, each channel in 16 bits, rounded as one at a time: a long level line's soft rows would
    // otherwise cost more than the painter, which blends them so.
    const __m128i covered = _mm_set1_epi32(int(shade.covered));
    const __m128i remaining = _mm_set1_epi16(short(shade.remaining));
    const __m128i redBlueMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    for (; i + 4 <= length; i += 4) {
        const __m128i pixel = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + i));
        __m128i alphaGreen = _mm_mullo_epi16(_mm_srli_epi16(pixel, 8), remaining);
        __m128i redBlue = _mm_mullo_epi16(_mm_and_si128(pixel, redBlueMask), remaining);
        alphaGreen = _mm_add_epi16(_mm_add_epi16(alphaGreen, _mm_srli_epi16(alphaGreen, 8)), half);
        redBlue = _mm_add_epi16(_mm_add_epi16(redBlue, _mm_srli_epi16(redBlue, 8)), half);
        const __m128i multiplied = _mm_or_si128(_mm_andnot_si128(redBlueMask, alphaGreen), _mm_srli_epi16(redBlue, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + i), _mm_add_epi32(covered, multiplied));
    }
#endif
    for (; i < length; ++i)
        pixels[i] = shade.covered + byteMultiplied(pixels[i], shade.remaining);
}

bool onWholePixels(const QRectF &rect)
{
    const auto isWhole = [](double value) { return std::floor(value) == value && std::abs(value) < 1 << 24; };
    return isWhole(rect.left()) && isWhole(rect.top()) && isWhole(rect.right()) && isWhole(rect.bottom());
}

void blendWhole(const Target &target, const QRect &pixels)
{
    const QRect reach = pixels & target.clipRect;
    const Shade shade = shadeOf(target.color, 255);
    for (const QRect &part : target.clip) {
        const QRect area = part & reach;
        for (int y = area.top(); y <= area.bottom(); ++y)
            blendRow(reinterpret_cast<quint32 *>(target.image->scanLine(y)) + area.left(), area.width(), shade);
    }
}

/// The painter's rasteriser on an antialiased line from `a` to `b` in device pixels, `width` times as wide as it is
/// long, with flat caps, where the line is level or plumb: the same steps in the same order, so that the same numbers
/// come out and each pixel is covered as the painter covers it. Each pixel within the clip is covered as the whole
/// rectangle covers it, wherever the rectangle reaches: it goes to the rasteriser uncut, and only the columns and rows
/// that it covers are cut, at whole pixels, where the clip ends. The painter cuts it at the clip, and so covers the
/// last row or column before it otherwise than a repaint of a larger area does. Answers false, having drawn nothing,
/// for a line that is neither level nor plumb.
bool rasterizeUpright(const Target &target, QPointF a, QPointF b, double width, bool drawsNothing = false)
{
    if (!isFinite(a) || !isFinite(b) || !std::isfinite(width))
        return false;
    if (a == b || !(width > 0.0))
        return true;
    const QRect &clipRect = target.clipRect;
    QPointF pa = a;
    QPointF pb = b;
    if (const QPointF d = pa - pb; d.x() * d.x() + d.y() * d.y() == 0)
        return true;
    if (qFuzzyCompare(pa.y(), pb.y())) {
        const double x = (pa.x() + pb.x()) * 0.5f;
        const double dx = qAbs(pb.x() - pa.x()) * 0.5f;
        const double y = pa.y();
        const double dy = width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        width = 1 / width;
    }
    if (!qFuzzyCompare(pa.x(), pb.x()))
        return false;
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const double dy = pb.y() - pa.y();
    const double halfWidth = 0.5f * width * dy;
    // A rectangle so thin or so long that its measures overflow goes to the painter.
    if (!std::isfinite(halfWidth) || !std::isfinite(pa.x()) || !std::isfinite(pa.y()) || !std::isfinite(pb.y()))
        return false;
    double left = pa.x() - halfWidth;
    double right = pa.x() + halfWidth;
    // Thinner than a 64th of a pixel, the rasteriser draws nothing; the rectangle is measured before the cut at the
    // clip.
    if (int((right - left) * 64.) == 0 || int((pb.y() - pa.y()) * 64.) == 0)
        return true;
    left = std::clamp(left, double(clipRect.left()), double(clipRect.right() + 1));
    right = std::clamp(right, double(clipRect.left()), double(clipRect.right() + 1));
    pa.ry() = std::clamp(pa.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
    pb.ry() = std::clamp(pb.y(), double(clipRect.top()), double(clipRect.bottom() + 1));
    if (left >= right || pa.y() >= pb.y())
        return true;

    const int iLeft = int(left);
    const int iRight = int(right);
    const Fixed leftWidth = ((iLeft + 1) << 16) - toFixed(left);
    const Fixed rightWidth = toFixed(right) - (iRight << 16);
    // At most a partly covered column at each side, and the fully covered ones between.
    Fixed coverage[3];
    int x[3];
    int length[3];
    int spans = 1;
    if (iLeft == iRight) {
        coverage[0] = (leftWidth == fixedOne ? rightWidth : rightWidth + leftWidth - fixedOne) * 255;
        x[0] = iLeft;
        length[0] = 1;
    } else {
        coverage[0] = leftWidth * 255;
        x[0] = iLeft;
        length[0] = 1;
        if (leftWidth == fixedOne) {
            length[0] = iRight - iLeft;
        } else if (iRight - iLeft > 1) {
            coverage[1] = 255 << 16;
            x[1] = iLeft + 1;
            length[1] = iRight - iLeft - 1;
            ++spans;
        }
        if (rightWidth) {
            coverage[spans] = rightWidth * 255;
            x[spans] = iRight;
            length[spans] = 1;
            ++spans;
        }
    }

    const Fixed top = toFixed(pa.y());
    const Fixed bottom = toFixed(pb.y());
    const int firstRow = int(pa.y());
    const int lastRow = std::min(int(pb.y()), clipRect.bottom());
    uchar *const bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    const int reachLeft = x[0];
    const int reachRight = x[spans - 1] + length[spans - 1] - 1;
    if (drawsNothing)
        return true;
    // A region's parts lie in bands from top to bottom.
    const QRect *part = std::partition_point(target.clip.begin(), target.clip.end(),
                                             [&](const QRect &part) { return part.bottom() < firstRow; });
    for (; part != target.clip.end() && part->top() <= lastRow; ++part) {
        if (part->left() > reachRight || part->right() < reachLeft)
            continue;
        const int partTop = std::max(part->top(), firstRow);
        const int partBottom = std::min(part->bottom(), lastRow);
        // Span by span, down its rows, all of which but the line's first and last share one shade.
        for (int i = 0; i < spans; ++i) {
            const int from = std::max(x[i], part->left());
            const int to = std::min(x[i] + length[i], part->right() + 1);
            if (from >= to)
                continue;
            const auto shadeOfRow = [&](int y) {
                const Fixed rowTop = y << 16;
                const Fixed height = std::min(rowTop + fixedOne, bottom) - std::max(rowTop, top);
                return shadeOf(target.color, int((qint64(height) * qint64(coverage[i])) >> 16) >> 16);
            };
            const auto blendRows = [&](int first, int last, const Shade &shade) {
                uchar *line = bits + first * stride;
                if (to - from == 1 && shade.kind == Shade::Kind::blend) {
                    for (int y = first; y <= last; ++y, line += stride) {
                        quint32 &pixel = reinterpret_cast<quint32 *>(line)[from];
                        pixel = shade.covered + byteMultiplied(pixel, shade.remaining);
                    }
                } else if (shade.kind != Shade::Kind::none) {
                    for (int y = first; y <= last; ++y, line += stride)
                        blendRow(reinterpret_cast<quint32 *>(line) + from, to - from, shade);
                }
            };
            int first = partTop;
            int last = partBottom;
            if (first == firstRow) {
                blendRows(first, first, shadeOfRow(first));
                ++first;
            }
            if (last >= first && last == int(pb.y())) {
                blendRows(last, last, shadeOfRow(last));
                --last;
            }
            if (first <= last)
                blendRows(first, last,
                          shadeOf(target.color, int((qint64(fixedOne) * qint64(coverage[i])) >> 16) >> 16));
        }
    }
    return true;
}

} // namespace

bool copyPixels(const QImage &from, QImage &to, const QRegion &pixels, QPoint offset)
{
    if (from.format() != to.format() || !to.isDetached() || to.depth() % 8 != 0)
        return false;
    const qsizetype bytesPerPixel = to.depth() / 8;
    const qsizetype toStride = to.bytesPerLine(), fromStride = from.bytesPerLine();
    uchar *const toBits = to.bits();
    const uchar *const fromBits = from.constBits();
    for (const QRect &part : pixels.intersected(to.rect() & from.rect().translated(offset))) {
        uchar *toRow = toBits + part.top() * toStride + part.left() * bytesPerPixel;
        const uchar *fromRow =
            fromBits + (part.top() - offset.y()) * fromStride + (part.left() - offset.x()) * bytesPerPixel;
        const size_t rowBytes = size_t(part.width() * bytesPerPixel);
        for (int y = part.top(); y <= part.bottom(); ++y, toRow += toStride, fromRow += fromStride)
            std::memcpy(toRow, fromRow, rowBytes);
    }
    return true;
}

namespace {

bool fillsPixels(const QImage &to, QRgb opaque)
{
    const QImage::Format format = to.format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied)
           && qAlpha(opaque) == 255 && to.isDetached();
}

void fillRect(QImage &to, const QRect &part, QRgb opaque)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(to.scanLine(y)) + part.left(), part.width(), opaque);
}

} // namespace

bool fillPixels(QImage &to, const QRegion &pixels, QRgb opaque)
{
    if (!fillsPixels(to, opaque))
        return false;
    for (const QRect &part : pixels.intersected(to.rect()))
        fillRect(to, part, opaque);
    return true;
}

bool fillPixels(QImage &to, const QRect &pixels, const QRegion &within, QRgb opaque)
{
    if (!fillsPixels(to, opaque))
        return false;
    const QRect reach = pixels & to.rect();
    if (within.isEmpty()) {
        fillRect(to, reach, opaque);
        return true;
    }
    for (const QRect &part : within)
        fillRect(to, part & reach, opaque);
    return true;
}

UprightOnPixels::UprightOnPixels(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    // Only what it was compared with the painter on: the same scale both ways, not flipped.
    const QTransform &toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1
        || !painter.testRenderHint(QPainter::Antialiasing) || toDevice.type() > QTransform::TxScale
        || !(toDevice.m11() > 0) || toDevice.m11() != toDevice.m22())
        return;
    auto *image = static_cast<QImage *>(device);
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached())
        return;
    m_image = image;
    m_toDevice = toDevice;
    m_clip = engine->systemClip();
    m_clipRect = image->rect();
    if (m_clip.isEmpty())
        m_clip = m_clipRect;
    else
        m_clipRect &= m_clip.boundingRect();
}

bool UprightOnPixels::fill(const QRectF &rect, const QColor &color) const
{
    if (!m_image)
        return false;
    const Target target{m_image, m_clip, m_clipRect, qPremultiply(color.rgba64()).toArgb32()};
    const QRectF normal = rect.normalized();
    if (normal.isEmpty() || qAlpha(target.color) == 0)
        return true;
    // On whole pixels, the painter fills them whole, without the rasteriser.
    if (const QRectF onDevice = m_toDevice.mapRect(normal); onWholePixels(onDevice)) {
        const QRect pixels(QPoint(int(onDevice.left()), int(onDevice.top())),
                           QPoint(int(onDevice.right()) - 1, int(onDevice.bottom()) - 1));
        blendWhole(target, pixels);
        return true;
    }
    const QPointF a = m_toDevice.map((normal.topLeft() + normal.bottomLeft()) * 0.5f);
    const QPointF b = m_toDevice.map((normal.topRight() + normal.bottomRight()) * 0.5f);
    return rasterizeUpright(target, a, b, normal.height() / normal.width());
}

bool UprightOnPixels::strokeLine(const QLineF &line, const QColor &color, double width, bool drawsNothing) const
{
    if (!m_image)
        return false;
    const Target target{m_image, m_clip, m_clipRect, qPremultiply(color.rgba64()).toArgb32()};
    const double deviceWidth = width * std::sqrt(std::abs(m_toDevice.determinant()));
    if (!(deviceWidth > 1) || !std::isfinite(deviceWidth))
        return false;
    if (line.p1() == line.p2() || qAlpha(target.color) == 0)
        return true;
    const QLineF onDevice = m_toDevice.map(line);
    return rasterizeUpright(target, onDevice.p1(), onDevice.p2(), deviceWidth / onDevice.length(), drawsNothing);
}

bool UprightOnPixels::stroke(const QLineF &line, const QColor &color, double width) const
{
    return strokeLine(line, color, width, false);
}

bool UprightOnPixels::strokes(const QLineF &line, double width) const
{
    return strokeLine(line, Qt::black, width, true);
}

bool UprightOnPixels::blend(const QImage &image, QPoint at) const
{
    if (!m_image || image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect reach = QRect(at, image.size()) & m_clipRect;
    if (reach.isEmpty())
        return true;
    for (const QRect &part : m_clip) {
        const QRect area = part & reach;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto *to = reinterpret_cast<quint32 *>(m_image->scanLine(y)) + area.left();
            const auto *from =
                reinterpret_cast<const quint32 *>(image.constScanLine(y - at.y())) + (area.left() - at.x());
            for (int x = 0; x < area.width(); ++x) {
                const quint32 source = from[x];
                if (qAlpha(source) == 255)
                    to[x] = source;
                else if (source != 0)
                    to[x] = source + byteMultiplied(to[x], quint32(255 - qAlpha(source)));
            }
        }
    }
    return true;
}

bool paintsUprightOnPixels(QPainter &painter)
{
    return UprightOnPixels(painter).paints();
}

bool fillUprightOnPixels(QPainter &painter, const QRectF &rect, const QColor &color)
{
    return UprightOnPixels(painter).fill(rect, color);
}

bool strokeUprightOnPixels(QPainter &painter, const QLineF &line, const QColor &color, double width)
{
    return UprightOnPixels(painter).stroke(line, color, width);
}

bool strokesUprightOnPixels(QPainter &painter, const QLineF &line, double width)
{
    return UprightOnPixels(painter).strokes(line, width);
}

} // namespace qz
