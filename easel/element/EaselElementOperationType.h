#pragma once

#include <optional>

namespace qz {

/// The kinds of floating read-out that an element is asked to word.
enum class EaselElementOperationType { hover = 0, move, resize, rotate, closePath, controlPointDrag };

constexpr std::optional<EaselElementOperationType> elementOperationTypeFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > int(EaselElementOperationType::controlPointDrag))
        return std::nullopt;
    return EaselElementOperationType(rawValue);
}

} // namespace qz
