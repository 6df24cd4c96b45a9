#pragma once

#include <outside/tincture/Export.h>
#include <platform/Bundle.h>

namespace qz {

/// The library's images and texts.
TINCTURE_EXPORT const Bundle &tinctureBundle();

} // namespace qz
