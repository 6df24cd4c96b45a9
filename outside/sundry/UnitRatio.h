#pragma once

#include <cmath>

namespace qz {

/// Canvas points per host unit as every read-out, field, formatter and ruler uses it: a ratio that cannot divide
/// (zero, negative, not finite, or so small that its reciprocal is not finite) counts as 1, so that all of them show
/// the same figure.
inline double usableUnitRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0 && std::isfinite(1.0 / ratio) ? ratio : 1.0;
}

} // namespace qz
