/*
 * Defines the library's lazily built bundle and logging category.
 */
#include <easel/EaselBundle.h>

namespace qz {

const Bundle &easelBundle()
{
    static const Bundle bundle("easel");
    return bundle;
}

// Debug messages are off by default.
Q_LOGGING_CATEGORY(lcEasel, "org.qzframeworks.easel", QtInfoMsg)

} // namespace qz
