/*
 * One bundle, built on the first call, serves all callers; debug messages start disabled.
 */
#include <almanac/AlmanacBundle.h>

namespace qz {

const Bundle &almanacBundle()
{
    static const Bundle bundle("almanac");
    return bundle;
}

Q_LOGGING_CATEGORY(lcAlmanac, "org.qzframeworks.almanac", QtInfoMsg)

} // namespace qz
