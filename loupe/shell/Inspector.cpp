/*
 * Defines the shared separator colour, which starts out with no value.
 */
#include <loupe/shell/Inspector.h>

namespace qz {

std::optional<QColor> LoupeStackSeparatorColor;

} // namespace qz
