#pragma once

#include <QList>
#include <QString>

namespace qz {

/// The unit that a ruler measures in.
struct RulerUnit
{
    QString title;
    QString abbreviation;
    double conversionFactor = 1.0; ///< Canvas points per unit.
    QList<double> stepUpCycle;     ///< Factors above 1, used in turn to space the marks further apart.
    QList<double> stepDownCycle;   ///< Factors below 1, used in turn to subdivide them.
};

struct RulerMark
{
    double position = 0; ///< In canvas points.
    int depth = 0;       ///< 0 for a mark with a label; deeper marks are shorter.
    QString label;
};

/// The marks from `start` to `end`, in canvas points, with the labelled one before them, spaced for that magnification.
/// A unit whose factor or cycles are unusable measures by the defaults.
QList<RulerMark> rulerMarks(const RulerUnit &unit, double magnification, double start, double end);

} // namespace qz
