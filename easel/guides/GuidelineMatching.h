#pragma once

#include <easel/guides/EaselGuideline.h>
#include <easel/guides/SpacingGraph.h>

#include <limits>
#include <utility>
#include <vector>

namespace qz {

/// Two positions or sizes closer than this count as the same guide.
inline constexpr double guidelineTieTolerance = 0.0001;

/// How far to shift along one axis, and the guidelines that hold after the shift.
struct GuidelineMatch
{
    /// The offset of a miss, which loses against every snap distance.
    static constexpr double noOffset = std::numeric_limits<double>::max();

    double offset = noOffset;
    EaselGuidelineList guidelines = {};
};

/// The places of a stretch of a list of candidates in the order of their values, so that a match looks only at those
/// near its own. A drag builds it once for what the elements that stay put offer.
class GuidelineIndex
{
public:
    /// Of `candidates`, which will lie at `start` onwards in the list that is matched against.
    GuidelineIndex(const EaselGuidelineList &candidates, qsizetype start);

    qsizetype start() const { return m_start; }
    qsizetype size() const { return m_size; }
    /// Places in the list, in the order of the values there, of the stretch's candidates of finite value.
    const std::vector<std::pair<double, qsizetype>> &ordered() const { return m_ordered; }

private:
    qsizetype m_start = 0;
    qsizetype m_size = 0;
    std::vector<std::pair<double, qsizetype>> m_ordered;
};

/// Compares a line or size of the dragged rectangle with the candidates of its own group, and improves `best`.
///
/// The lowest candidate within `distance` is chosen, not the nearest. A smaller shift replaces `best`; one of the same
/// magnitude only adds its guidelines. A matched size is preceded by `guideline` itself, so that both are shown.
/// `index`, where given, is of a stretch of `candidates` as they stand; the outcome is the same without it.
void matchGuideline(const EaselGuideline &guideline, const EaselGuidelineList &candidates, double distance,
                    GuidelineMatch &best, const GuidelineIndex *index = nullptr);

/// The smallest shift, up to `distance`, that makes a gap beside `rect` as wide as another gap of its row or column.
///
/// With `All` the whole rectangle moves and may be centred between two neighbours; with one side only that edge moves.
/// No gap that ends at a dragged element is matched.
GuidelineMatch matchRelationalSpacing(const QRectF &rect, QZMatchingOrientation orientation,
                                      QZMatchingDirections direction, const std::vector<QZMatchingElement> &elements,
                                      double distance);
/// The same, with the elements that stay put already in `index`, which a drag builds once for its axis.
GuidelineMatch matchRelationalSpacing(const QRectF &rect, const std::shared_ptr<const SpacingIndex> &index,
                                      QZMatchingDirections direction, const std::vector<QZMatchingElement> &elements,
                                      double distance);

} // namespace qz
