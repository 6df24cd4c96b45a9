/*
 * Builds one shared bundle on first use and returns it from then on.
 */
#include <outside/tincture/TinctureBundle.h>

namespace qz {

const Bundle &tinctureBundle()
{
    static const Bundle bundle("tincture");
    return bundle;
}

} // namespace qz
