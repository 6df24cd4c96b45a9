#pragma once

#include <figura/text/QZSlideElementText.h>

#include <functional>

namespace qz {

struct TextFitProblem
{
    double containerHeight = 0;
    /// Of the unscaled text without any wrapping, so no narrower setting of it is lower.
    double textHeight = 0;
    int attributeRunCount = 1;
    double tolerance = defaultFitTolerance;
};

/// The largest font scale factor, at most 1, that `fits` was seen to accept; 0.001 if it accepted none.
///
/// Each probe costs a layout, so the search begins at the ratio of the two heights, and a text of many runs gets
/// fewer probes.
double fittingScaleFactor(const TextFitProblem &problem, const std::function<bool(double)> &fits);

} // namespace qz
