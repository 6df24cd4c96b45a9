/*
 * Turns a measuring arrow into separate lines in canvas units, dividing its head sizes by the
 * magnification, and gathers such lines into a painter path whose subpaths stay unconnected.
 */
#include <easel/guides/QZAlignmentArrow.h>

#include <QPainterPath>

#include <cmath>

namespace qz {

std::array<QLineF, 7> QZAlignmentArrow::segments(double magnification) const
{
    const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
    // The ends may coincide; the fallback direction avoids dividing by zero and leaves a
    // horizontal head.
    const QPointF along = length > 0 ? (end - start) / length : QPointF(1, 0);
    const QPointF across(-along.y(), along.x());
    // At magnification 2 this is 3 units to each side, drawn as 12 points in all.
    const QPointF bar = across * (endCapWidth / 2 / magnification);
    const double reach = endCapDiagonalLength / magnification;
    return {
        QLineF(start, end),
        QLineF(start - bar, start + bar),
        QLineF(start, start + (along + across) * reach),
        QLineF(start, start + (along - across) * reach),
        QLineF(end - bar, end + bar),
        QLineF(end, end - (along + across) * reach),
        QLineF(end, end - (along - across) * reach),
    };
}

QPainterPath QZAlignmentArrow::path(double magnification) const
{
    return pathOfLines(segments(magnification));
}

QPainterPath pathOfLines(std::span<const QLineF> lines)
{
    QPainterPath path;
    for (const QLineF &line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

} // namespace qz
