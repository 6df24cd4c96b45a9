/*
 * Defines the library's shared resource bundle, created on first use, and its logging category.
 */
#include <figura/FiguraBundle.h>

namespace qz {

const Bundle &figuraBundle()
{
    static const Bundle bundle("figura");
    return bundle;
}

Q_LOGGING_CATEGORY(lcFigura, "org.qzframeworks.figura", QtInfoMsg)

} // namespace qz
