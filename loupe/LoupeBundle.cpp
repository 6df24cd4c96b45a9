/*
 * Defines the library's bundle, built on first use, and its logging category.
 */
#include <loupe/LoupeBundle.h>

namespace qz {

const Bundle &loupeBundle()
{
    static const Bundle bundle("loupe");
    return bundle;
}

Q_LOGGING_CATEGORY(lcLoupe, "org.qzframeworks.loupe", QtInfoMsg)

} // namespace qz
