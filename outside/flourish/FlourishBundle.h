#pragma once

#include <outside/flourish/Export.h>
#include <platform/Bundle.h>

namespace qz {

/// The library's images and texts.
FLOURISH_EXPORT const Bundle &flourishBundle();

} // namespace qz
