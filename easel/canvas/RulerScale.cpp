/*
 * Computes ruler marks in two phases: it finds a label step of at least 40 screen points, then
 * subdivides that step depth by depth. The downward cycle keeps its position from the first phase
 * to the second, so the subdivision continues where the search stopped. The marks come out grouped
 * by depth, not sorted by position.
 */
#include <easel/canvas/RulerScale.h>
#include <easel/canvas/UnitRatio.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

// In screen points.
constexpr double minimumLabelSpacing = 40.0;
constexpr double minimumMarkSpacing = 5.0;

constexpr int deepestMark = 3;
constexpr double maximumMarksPerDepth = 10'000;

/// Hands out the factors of a cycle in turn. Those that would make next to no progress are left out.
class Cycle
{
public:
    Cycle(QList<double> factors, double lowest, double highest, double fallback)
        : m_factors(std::move(factors))
    {
        // The negated test also drops NaN. The bounds keep the search loops finite: a cycle of
        // nothing but 1 would never change the step.
        m_factors.removeIf([&](double factor) { return !(factor >= lowest && factor <= highest); });
        if (m_factors.isEmpty())
            m_factors = {fallback};
    }

    double factor() const { return m_factors[m_position % m_factors.size()]; }
    double take()
    {
        const double taken = factor();
        ++m_position;
        return taken;
    }

private:
    QList<double> m_factors;
    qsizetype m_position = 0;
};

bool isMultiple(double value, double step)
{
    // remainder() measures to the nearest multiple, so a value that rounding left just below one
    // counts as well.
    return std::abs(std::remainder(value, step)) < step * 1e-6;
}

} // namespace

QList<RulerMark> rulerMarks(const RulerUnit &unit, double magnification, double start, double end)
{
    const double pointsPerUnit = usableUnitRatio(unit.conversionFactor);
    const double unitOnScreen = pointsPerUnit * magnification;
    // Zero, infinity and NaN end here; with zero the first loop below would never reach its
    // spacing.
    if (!std::isnormal(unitOnScreen) || unitOnScreen < 0)
        return {};

    Cycle up(unit.stepUpCycle, 1.1, 1e6, 10);
    Cycle down(unit.stepDownCycle, 1e-6, 0.9, 0.2);
    double step = 1.0;
    // With the fallback factors and a unit of one screen point, the step goes 1, 10, 100 and stays
    // there, as 100 * 0.2 = 20 is too narrow for labels. Marks then follow at 100 and 20; the next
    // step, 4, is below the minimum of 5.
    while (step * unitOnScreen < minimumLabelSpacing)
        step *= up.take();
    while (std::isfinite(step) && step * down.factor() * unitOnScreen >= minimumLabelSpacing)
        step *= down.take();

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QList<RulerMark> marks;
    double coarserStep = 0;
    for (int depth = 0; depth <= deepestMark && step * unitOnScreen >= minimumMarkSpacing; ++depth) {
        // Rounds down to include the mark before the start: at one point per unit and step 100,
        // 250 to 450 gives first = 2 and count = 3, so 200, 300 and 400.
        const double first = std::floor(start / pointsPerUnit / step);
        const double count = std::floor(end / pointsPerUnit / step) - first + 1;
        // Negated so that a NaN count also ends the loop.
        if (!(count <= maximumMarksPerDepth))
            break;
        for (int i = 0; i < count; ++i) {
            const double value = (first + i) * step;
            if (depth == 0)
                marks.append({value * pointsPerUnit, depth, locale.toString(value, 'g', 8)});
            else if (!isMultiple(value, coarserStep))
                marks.append({value * pointsPerUnit, depth, {}});
        }
        coarserStep = std::exchange(step, step * down.take());
    }
    return marks;
}

} // namespace qz
