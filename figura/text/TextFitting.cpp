/*
 * Bisects for a scale factor from 0.001 to 1 that passes the caller's test, trying the height
 * ratio first: a container of 50 for a text of 100 starts at 0.5.
 */
#include <figura/text/TextFitting.h>

#include <algorithm>

namespace qz {

double fittingScaleFactor(const TextFitProblem &problem, const std::function<bool(double)> &fits)
{
    constexpr double smallestFactor = 0.001;
    const bool isTooHigh = problem.textHeight > 0 && problem.containerHeight < problem.textHeight;
    double minimum = smallestFactor;
    double maximum = isTooHigh ? std::max(smallestFactor, problem.containerHeight / problem.textHeight) : 1;
    if (fits(maximum))
        return maximum;

    // More attribute runs allow fewer trials: 13 with none, 8 with 4.
    const int maxSteps = 3 + 10 / (1 + problem.attributeRunCount / 4);
    for (int step = 0; step < maxSteps && maximum > minimum && maximum - minimum > problem.tolerance; ++step) {
        const double middle = (minimum + maximum) / 2;
        if (fits(middle))
            minimum = middle;
        else
            maximum = middle - problem.tolerance;
    }
    // The largest factor that passed, or 0.001 if none did.
    return minimum;
}

} // namespace qz
