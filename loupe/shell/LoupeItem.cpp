/*
 * Keeps the constructor and destructor of the abstract item out of line.
 */
#include <loupe/shell/LoupeItem.h>

namespace qz {

LoupeItem::LoupeItem() = default;

LoupeItem::~LoupeItem() = default;

} // namespace qz
