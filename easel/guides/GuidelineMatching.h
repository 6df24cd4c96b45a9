#pragma once

#include <easel/guides/EaselGuideline.h>
#include <easel/guides/SpacingGraph.h>

#include <limits>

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

/// Compares a line or size of the dragged rectangle with the candidates of its own group, and improves `best`.
///
/// The lowest candidate within `distance` is chosen, not the nearest. A smaller shift replaces `best`; one of the same
/// magnitude only adds its guidelines. A matched size is preceded by `guideline` itself, so that both are shown.
void matchGuideline(const EaselGuideline &guideline, const EaselGuidelineList &candidates, double distance,
                    GuidelineMatch &best);

/// The smallest shift, up to `distance`, that makes a gap beside `rect` as wide as another gap of its row or column.
///
/// With `All` the whole rectangle moves and may be centred between two neighbours; with one side only that edge moves.
/// No gap that ends at a dragged element is matched.
GuidelineMatch matchRelationalSpacing(const QRectF &rect, QZMatchingOrientation orientation,
                                      QZMatchingDirections direction, const std::vector<QZMatchingElement> &elements,
                                      double distance);

} // namespace qz
