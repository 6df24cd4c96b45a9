#pragma once

#include <easel/guides/EaselGuideline.h>
#include <easel/guides/EaselRulerGuideline.h>

namespace qz {

class EaselElement;

/// Which smart guides are switched on.
struct GuideOptions
{
    bool edges = true;
    bool centers = true;
    bool sizing = true;
    bool spacing = true;

    bool operator==(const GuideOptions &) const = default;
};

/// The edges (top, bottom, left, right), then the centre lines of any rectangle.
EaselGuidelineList guidelinesForRect(const QRectF &rect, const GuideOptions &options);

/// Appends the same lines for an element's alignment rectangle, then its height and width as size references.
void appendElementGuidelines(EaselGuidelineList &list, const EaselElement &element, const GuideOptions &options);

/// The host's fixed guidelines, then its ruler guidelines, each reaching across `span`.
EaselGuidelineList staticGuidelines(const EaselRulerGuidelineList &fixed, const EaselRulerGuidelineList &ruler,
                                    const QRectF &span);

/// The nearest guideline of each orientation that is closer than `tolerance`; of two as near, the first.
EaselRulerGuidelinePair rulerGuidelinesNear(const EaselRulerGuidelineList &guidelines, QPointF point, double tolerance);

} // namespace qz
