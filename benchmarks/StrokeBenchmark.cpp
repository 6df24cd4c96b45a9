// One stroke drawn on a screen, against Qt's own stroke of the same path with the same pen.

#include <benchmarks/Comparison.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <functional>

namespace qz {
namespace {

constexpr QSizeF screenSize(1920, 1080);

/// Paths in points on a screen of 1920 × 1080 points, each stroked by one call.
using Shape = QList<QPainterPath>;

Shape star()
{
    constexpr int points = 20;
    constexpr double outer = 500, inner = 100;
    const QPointF centre(960, 540);
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points;
        const double radius = i % 2 ? inner : outer;
        const QPointF corner = centre + radius * QPointF(std::sin(angle), -std::cos(angle));
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return {path};
}

Shape text()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(120);
    QPainterPath path;
    path.addText(60, 400, font, "Outlined letters,");
    path.addText(60, 560, font, "two lines of them");
    return {path};
}

/// A pen path of tall arches across the screen.
Shape curves()
{
    constexpr int count = 60;
    QPainterPath path(QPointF(30, 1000));
    for (int i = 0; i < count; ++i) {
        const double x = 30 + 31.0 * i;
        const double top = i % 2 ? 980 : 80;
        path.cubicTo(x + 5, top, x + 26, top, x + 31, 540 + (i % 3) * 40);
    }
    return {path};
}

Shape lines()
{
    QRandomGenerator random(3);
    Shape shape;
    for (int i = 0; i < 300; ++i) {
        QPainterPath path(QPointF(0, random.bounded(screenSize.height())));
        path.lineTo(screenSize.width(), random.bounded(screenSize.height()));
        shape.append(path);
    }
    return shape;
}

using Stroke = std::function<void(QPainter &, const QPainterPath &, const QBrush &, double)>;

void draw(benchmark::State &state, const Shape &shape, double width, double scale, const Stroke &stroke)
{
    QImage screen((screenSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(scale);
    screen.fill(Qt::white);
    const QColor colour(30, 60, 200);
    // Over what the last step drew, which costs the same and leaves clearing the screen out of the measure.
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QPainterPath &path : shape)
            stroke(painter, path, colour, width);
    }
}

void ours(QPainter &painter, const QPainterPath &path, const QBrush &brush, double width)
{
    DrawingContext context(painter);
    context.strokePath(path, brush, width);
}

void qts(QPainter &painter, const QPainterPath &path, const QBrush &brush, double width)
{
    painter.strokePath(path, solidPen(brush, width));
}

template<Shape (*shape)(), int width, int scale>
void oursOf(benchmark::State &state)
{
    draw(state, shape(), width, scale, ours);
}

template<Shape (*shape)(), int width, int scale>
void peerOf(benchmark::State &state)
{
    draw(state, shape(), width, scale, qts);
}

// A border of 1 point at 1× and at 2×, and the widest that a border of the table's shapes usually has, at 2×.
const Comparison cases[] = {
    {"stroke-star", oursOf<star, 1, 1>, peerOf<star, 1, 1>},
    {"stroke-star-2x", oursOf<star, 1, 2>, peerOf<star, 1, 2>},
    {"stroke-star-4pt-2x", oursOf<star, 4, 2>, peerOf<star, 4, 2>},
    {"stroke-text", oursOf<text, 1, 1>, peerOf<text, 1, 1>},
    {"stroke-text-2x", oursOf<text, 1, 2>, peerOf<text, 1, 2>},
    {"stroke-text-4pt-2x", oursOf<text, 4, 2>, peerOf<text, 4, 2>},
    {"stroke-curves", oursOf<curves, 1, 1>, peerOf<curves, 1, 1>},
    {"stroke-curves-2x", oursOf<curves, 1, 2>, peerOf<curves, 1, 2>},
    {"stroke-curves-4pt-2x", oursOf<curves, 4, 2>, peerOf<curves, 4, 2>},
    {"stroke-lines", oursOf<lines, 1, 1>, peerOf<lines, 1, 1>},
    {"stroke-lines-2x", oursOf<lines, 1, 2>, peerOf<lines, 1, 2>},
};

} // namespace
} // namespace qz
