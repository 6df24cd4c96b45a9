#include <easel/drawing/QZGrid.h>
#include <platform/Rect.h>

#include <QPainter>

#include <cmath>

namespace qz {
namespace {

constexpr double minimumScreenSpacing = 5.0;

/// The multiples of `step` in the range, leaving out every `skipped`th if that is positive.
QList<double> multiples(double step, double start, double end, double magnification, qint64 skipped)
{
    if (!(step * magnification > minimumScreenSpacing) || !std::isfinite(step))
        return {};
    const double first = std::ceil(start / step);
    const double count = std::floor(end / step) - first + 1;
    QList<double> positions;
    for (int i = 0; i < count; ++i) {
        if (skipped <= 0 || std::fmod(first + i, double(skipped)) != 0)
            positions.append((first + i) * step);
    }
    return positions;
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

/// Dots and gaps of that many pixels, from left to right.
QBrush dottedRow(int dotLength, const QColor &color)
{
    // Long enough for the rasteriser to work in runs.
    constexpr int dotsPerTile = 128;
    QImage tile = transparentImage(2 * dotLength * dotsPerTile, 1);
    const QRgb dot = qPremultiply(color.rgba());
    for (int x = 0; x < tile.width(); ++x) {
        if (x / dotLength % 2 == 0)
            tile.setPixel(x, 0, dot);
    }
    return tile;
}

} // namespace

QZGrid::QZGrid(double majorGridSpacing, qint64 minorGridDivisions)
    : m_majorSpacing(majorGridSpacing > minimumSpacing ? majorGridSpacing : minimumSpacing)
    , m_minorDivisions(minorGridDivisions)
{}

QList<double> QZGrid::majorLines(double start, double end, double magnification) const
{
    return multiples(m_majorSpacing, start, end, magnification, 0);
}

QList<double> QZGrid::minorLines(double start, double end, double magnification) const
{
    if (m_minorDivisions <= 1)
        return {};
    return multiples(m_majorSpacing / double(m_minorDivisions), start, end, magnification, m_minorDivisions);
}

// Stroking thin, dotted lines takes QPainter a sixth of a second for a full screen. So this works in device pixels:
// the horizontal lines are filled rows, and the vertical ones are one strip, a dot and a gap high, tiled downwards.
void QZGrid::draw(QPainter &painter, const QRectF &dirtyRect, double magnification, const QColor &color) const
{
    const double pixelRatio = painter.device()->devicePixelRatio();
    const QTransform toPixels = painter.transform() * QTransform::fromScale(pixelRatio, pixelRatio);
    // A line whose middle lies just outside still reaches in.
    const QRectF area = outset(dirtyRect, 1 / magnification);
    const QRect pixels = toPixels.mapRect(area).toAlignedRect();
    if (pixels.isEmpty())
        return;

    const double minorWidth = std::min(0.5, magnification) * pixelRatio;
    const double majorWidth = std::min(1.0, 2 * magnification) * pixelRatio;
    const int dotLength = std::max(1, qRound(pixelRatio));
    // The dots are anchored to the canvas, so that partial redraws meet without a seam.
    const auto phase = [&](double canvasOrigin) { return int(std::fmod(std::round(canvasOrigin), 2 * dotLength)); };

    QImage strip = transparentImage(pixels.width(), 2 * dotLength);
    {
        QPainter stripPainter(&strip);
        // Each column's share of the line is worked out where it lies on the device, as for the rows below, so that
        // a line comes out the same in every redraw that crosses it, whatever part of the view that redraw covers.
        const auto fillColumns = [&](const QList<double> &lines, double width, int height) {
            for (const double x : lines) {
                const double left = toPixels.map(QPointF(x, 0)).x() - width / 2;
                for (int column = int(std::floor(left)); column < left + width; ++column) {
                    stripPainter.setOpacity(std::min(column + 1.0, left + width) - std::max<double>(column, left));
                    stripPainter.fillRect(QRect(column - pixels.left(), 0, 1, height), color);
                }
            }
        };
        fillColumns(minorLines(area.left(), area.right(), magnification), minorWidth, dotLength);
        fillColumns(majorLines(area.left(), area.right(), magnification), majorWidth, strip.height());
    }

    painter.save();
    painter.setTransform(QTransform::fromScale(1 / pixelRatio, 1 / pixelRatio));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter.setBrushOrigin(pixels.left(), phase(toPixels.dy()));
    painter.fillRect(pixels, QBrush(strip));

    painter.setBrushOrigin(phase(toPixels.dx()), 0);
    const auto fillRows = [&](const QList<double> &lines, double width, const QBrush &brush) {
        for (const double y : lines) {
            const double top = toPixels.map(QPointF(0, y)).y() - width / 2;
            for (int row = int(std::floor(top)); row < top + width; ++row) {
                painter.setOpacity(std::min(row + 1.0, top + width) - std::max<double>(row, top));
                painter.fillRect(QRect(pixels.left(), row, pixels.width(), 1), brush);
            }
        }
    };
    fillRows(minorLines(area.top(), area.bottom(), magnification), minorWidth, dottedRow(dotLength, color));
    fillRows(majorLines(area.top(), area.bottom(), magnification), majorWidth, color);
    painter.restore();
}

} // namespace qz
