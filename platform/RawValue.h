#pragma once

#include <optional>

namespace qz {

/// The case with that number, for an enumeration whose cases count from 0 up to `last`.
template<typename Enum>
constexpr std::optional<Enum> enumFromRawValue(int rawValue, Enum last)
{
    return rawValue >= 0 && rawValue <= int(last) ? std::optional(Enum(rawValue)) : std::nullopt;
}

} // namespace qz
