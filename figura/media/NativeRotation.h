#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QString>

#include <array>
#include <optional>

namespace qz {

/// The quarter-turn in which a source was recorded. The raw value is the angle in degrees.
enum class NativeRotation { rotation0 = 0, rotation90 = 90, rotation180 = 180, rotation270 = 270 };

inline constexpr std::array allNativeRotations{NativeRotation::rotation0, NativeRotation::rotation90,
                                               NativeRotation::rotation180, NativeRotation::rotation270};

FIGURA_EXPORT std::optional<NativeRotation> nativeRotationFromRawValue(int rawValue);
FIGURA_EXPORT QString displayName(NativeRotation rotation);

FIGURA_EXPORT wire::Media_DrawingProperties_NativeRotationType protoData(NativeRotation rotation);
FIGURA_EXPORT NativeRotation fromProtoData(wire::Media_DrawingProperties_NativeRotationType value);

} // namespace qz
