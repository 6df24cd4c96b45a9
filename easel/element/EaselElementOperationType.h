#pragma once

#include <platform/RawValue.h>

namespace qz {

/// The kinds of floating read-out that an element is asked to word.
enum class EaselElementOperationType { hover = 0, move, resize, rotate, closePath, controlPointDrag };

constexpr std::optional<EaselElementOperationType> elementOperationTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, EaselElementOperationType::controlPointDrag);
}

} // namespace qz
