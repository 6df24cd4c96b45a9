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

/// One screen point on, one off, along the given direction. Far quicker to fill with than a dashed pen is to stroke.
QBrush dots(Qt::Orientation orientation, const QColor &color)
{
    // Long enough for the rasteriser to work in runs.
    constexpr int length = 256;
    const bool isHorizontal = orientation == Qt::Horizontal;
    QImage tile(isHorizontal ? QSize(length, 1) : QSize(4, 2), QImage::Format_ARGB32_Premultiplied);
    const QRgb dot = qPremultiply(color.rgba());
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, (isHorizontal ? x : y) % 2 == 0 ? dot : 0);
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

void QZGrid::draw(QPainter &painter, const QRectF &dirtyRect, double magnification, const QColor &color) const
{
    // A line whose middle lies just outside still reaches in.
    const QRectF area = outset(dirtyRect, 1 / magnification);
    const QTransform toScreen = painter.transform();
    const QRectF screen = toScreen.mapRect(area);

    painter.save();
    painter.resetTransform();
    // The dots are anchored to the canvas, so that partial redraws meet without a seam.
    painter.setBrushOrigin(QPointF(std::fmod(std::round(toScreen.dx()), 2), std::fmod(std::round(toScreen.dy()), 2)));

    const auto drawLines = [&](auto lines, double width, const QBrush &down, const QBrush &across) {
        for (const double x : (this->*lines)(area.left(), area.right(), magnification))
            painter.fillRect(QRectF(toScreen.map(QPointF(x, 0)).x() - width / 2, screen.top(), width, screen.height()), down);
        for (const double y : (this->*lines)(area.top(), area.bottom(), magnification))
            painter.fillRect(QRectF(screen.left(), toScreen.map(QPointF(0, y)).y() - width / 2, screen.width(), width), across);
    };
    drawLines(&QZGrid::minorLines, std::min(0.5, magnification), dots(Qt::Vertical, color), dots(Qt::Horizontal, color));
    drawLines(&QZGrid::majorLines, std::min(1.0, 2 * magnification), color, color);
    painter.restore();
}

} // namespace qz
