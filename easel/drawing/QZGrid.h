#pragma once

#include <QList>

class QColor;
class QPainter;
class QRectF;

namespace qz {

/// The editor grid: solid major lines at the multiples of a spacing, and dotted minor lines that divide its cells.
/// A set of lines that would lie 5 screen points apart or less is left out.
class QZGrid
{
public:
    static constexpr double minimumSpacing = 5.0;

    /// A spacing below the minimum counts as the minimum; fewer than 2 divisions give no minor lines.
    QZGrid(double majorGridSpacing, qint64 minorGridDivisions);

    /// The positions from `start` to `end`, both included, in canvas points.
    QList<double> majorLines(double start, double end, double magnification) const;
    /// Without those that fall on a major line.
    QList<double> minorLines(double start, double end, double magnification) const;

    /// The painter works in canvas points.
    void draw(QPainter &painter, const QRectF &dirtyRect, double magnification, const QColor &color) const;

private:
    double m_majorSpacing;
    qint64 m_minorDivisions;
};

} // namespace qz
