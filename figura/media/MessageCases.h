#pragma once

#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/geometry.pb.h>

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

/// Conversions that the media classes share. `cases` lists an enumeration's values in the order of their numbers in
/// the message, which need not be the order of their raw values.
namespace qz {

template<typename Cases>
std::optional<typename Cases::value_type> caseWithRawValue(const Cases &cases, int rawValue)
{
    const auto value = static_cast<typename Cases::value_type>(rawValue);
    return std::ranges::find(cases, value) != cases.end() ? std::optional(value) : std::nullopt;
}

/// A value that is none of the cases is written as the first.
template<typename MessageEnum, typename Cases>
MessageEnum writeCase(const Cases &cases, typename Cases::value_type value)
{
    const auto found = std::ranges::find(cases, value);
    return static_cast<MessageEnum>(found != cases.end() ? found - cases.begin() : 0);
}

template<typename Cases>
typename Cases::value_type readCase(const Cases &cases, int number, const char *property,
                                    std::source_location location = std::source_location::current())
{
    if (number < 0 || number >= std::ssize(cases))
        throw ProtobufSerializableError::unknownCase(QString::fromLatin1(property), number, location);
    return cases[number];
}

/// `value` as read for `property` of `message`; NaN and infinity are beyond every range, so the message is refused.
inline double readFinite(const google::protobuf::Message &message, const char *property, double value,
                         std::source_location location = std::source_location::current())
{
    if (!std::isfinite(value))
        throw ProtobufSerializableError(message, QString::fromLatin1(property), value, location);
    return value;
}

/// A rectangle whose far edges and centre lie within the largest double: beyond that no edit of it stays finite.
inline QRectF readReachableRect(const wire::Graphics_Rect &message,
                                std::source_location location = std::source_location::current())
{
    const QRectF rect = wire::fromProto(message);
    const QRectF far(rect.center(), rect.bottomRight());
    for (const auto &[property, value] :
         {std::pair{"x", far.x()}, {"y", far.y()}, {"width", far.right()}, {"height", far.bottom()}}) {
        if (!std::isfinite(value))
            throw ProtobufSerializableError(message, QString::fromLatin1(property), value, location);
    }
    return rect;
}

/// For a count or index whose field is narrower than its property.
inline quint32 saturatedTo32Bits(quint64 value)
{
    return static_cast<quint32>(std::min<quint64>(value, std::numeric_limits<quint32>::max()));
}

} // namespace qz
