/*
 * Builds dynamic properties, each tying a type to an object and a key path on it, and turns raw
 * integers into their types.
 */
#include <figura/text/QZDynamicProperty.h>
#include <platform/RawValue.h>

namespace qz {

std::optional<QZDynamicPropertyType> dynamicPropertyTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZDynamicPropertyType::kind4);
}

QZDynamicProperty::QZDynamicProperty(QZDynamicPropertyType type, QObject *object, QString keyPath,
                                     std::optional<QString> token)
    : type(type)
    , object(object)
    , keyPath(std::move(keyPath))
    , token(std::move(token))
{}

// Delegates with `clickCount` as the key path and leaves the token at its default.
QZDynamicProperty::QZDynamicProperty(QZDynamicTextRevealController *textRevealController)
    : QZDynamicProperty(QZDynamicPropertyType::textReveal, textRevealController, QStringLiteral("clickCount"))
{}

} // namespace qz
