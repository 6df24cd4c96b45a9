#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/QZElementHandle.h>

namespace qz {

/// An element found under a point, with the handle of it that lies there.
struct EaselElementHit
{
    int index = 0; ///< In the data source's list.
    bool selected = false;
    QZElementHandle handle; ///< None for a hit on the element itself.
    EaselElementPtr element;
};

} // namespace qz
