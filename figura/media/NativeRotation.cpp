/*
 * Converts quarter-turns between raw degrees, message numbers and display text; a message carries
 * the position in allNativeRotations, not the angle.
 */
#include <figura/media/MessageCases.h>
#include <figura/media/NativeRotation.h>

namespace qz {

std::optional<NativeRotation> nativeRotationFromRawValue(int rawValue)
{
    return caseWithRawValue(allNativeRotations, rawValue);
}

QString displayName(NativeRotation rotation)
{
    constexpr QChar degreeSign(0x00B0);
    return QString::number(int(rotation)) + degreeSign;
}

wire::Media_DrawingProperties_NativeRotationType protoData(NativeRotation rotation)
{
    return writeCase<wire::Media_DrawingProperties_NativeRotationType>(allNativeRotations, rotation);
}

NativeRotation fromProtoData(wire::Media_DrawingProperties_NativeRotationType value)
{
    // 270 degrees is at position 3, so 3 reads as rotation270, while 4 or -1 throws.
    return readCase(allNativeRotations, value, "NativeRotationType");
}

} // namespace qz
