/*
 * Builds the library's bundle on the first call and returns that same object from then on.
 */
#include <outside/sundry/SundryBundle.h>

namespace qz {

const Bundle &sundryBundle()
{
    static const Bundle bundle("sundry");
    return bundle;
}

} // namespace qz
