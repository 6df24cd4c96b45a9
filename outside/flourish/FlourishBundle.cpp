/*
 * Builds the "flourish" bundle on the first call and then shares it.
 */
#include <outside/flourish/FlourishBundle.h>

namespace qz {

const Bundle &flourishBundle()
{
    static const Bundle bundle("flourish");
    return bundle;
}

} // namespace qz
