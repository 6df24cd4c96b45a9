#pragma once

#include <platform/Export.h>

class QImage;

namespace qz {

/// Blurs a Format_Alpha8 image in place, in time proportional to its area whatever the radius.
///
/// The result is close to a Gaussian of deviation `radius` ÷ 2 whose last faint tail is dropped, so that an edge fades
/// out within `radius` pixels. What lies outside the image counts as transparent.
PLATFORM_EXPORT void blurAlpha(QImage &alpha, double radius);

} // namespace qz
