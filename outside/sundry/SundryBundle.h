#pragma once

#include <outside/sundry/Export.h>
#include <platform/Bundle.h>

namespace qz {

/// The library's images and texts.
SUNDRY_EXPORT const Bundle &sundryBundle();

} // namespace qz
