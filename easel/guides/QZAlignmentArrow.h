#pragma once

#include <QLineF>

#include <array>
#include <span>

class QPainterPath;

namespace qz {

/// A double-headed measuring arrow, which shows an equal gap or an equal size.
struct QZAlignmentArrow
{
    /// The length of the bar across each end, in screen points.
    static constexpr double endCapWidth = 12.0;
    /// How far each slanted stroke of a head reaches along and across the shaft, in screen points.
    static constexpr double endCapDiagonalLength = 4.0;

    QPointF start;
    QPointF end;

    /// The shaft, then for each end its bar and the two strokes of its head. The heads keep their size on screen.
    std::array<QLineF, 7> segments(double magnification) const;
    QPainterPath path(double magnification) const;
};

/// One open subpath for each line.
QPainterPath pathOfLines(std::span<const QLineF> lines);

} // namespace qz
