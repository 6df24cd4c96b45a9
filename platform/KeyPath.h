#pragma once

#include <platform/Export.h>
#include <platform/Observation.h>

#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

/// Reads, writes and observes dotted paths such as "mediaFill.imageProperties.scaleBehavior".
///
/// Each key is a Q_PROPERTY or a dynamic property. Every key but the last is a link: it holds a pointer to a QObject
/// subclass, or a std::shared_ptr to one (once registerKeyPathLink() has been called for that class).
namespace qz {

/// Invalid where a link is null or a key does not exist.
PLATFORM_EXPORT QVariant valueForKeyPath(const QObject *root, const QString &keyPath);

/// The object that the whole path leads to, or null.
PLATFORM_EXPORT QObject *objectForKeyPath(const QObject *root, const QString &keyPath);

/// False, with nothing written, where a link is null, a key does not exist or the property refuses the value.
PLATFORM_EXPORT bool setValueForKeyPath(QObject *root, const QString &keyPath, const QVariant &value);

enum class InitialCall { no, yes };

/// Calls `handler` after every change signalled for the last key or for a link on the way, and then follows the new
/// link. A null root gives an observation that never fires, apart from the initial call.
[[nodiscard]] PLATFORM_EXPORT Observation observeKeyPath(const QObject *root, const QString &keyPath,
                                                         std::function<void()> handler,
                                                         InitialCall initialCall = InitialCall::no);

/// The object that a link's value points to, or null.
PLATFORM_EXPORT QObject *linkedObject(const QVariant &value);

/// Lets paths run through properties of type std::shared_ptr<T>. Cheap to repeat: T's constructor calls it.
template<typename T>
void registerKeyPathLink()
{
    [[maybe_unused]] static const bool registered =
        QMetaType::hasRegisteredConverterFunction<std::shared_ptr<T>, QObject *>()
        || QMetaType::registerConverter<std::shared_ptr<T>, QObject *>(
            [](const std::shared_ptr<T> &object) -> QObject * { return object.get(); });
}

/// The object at the end of the path with shared ownership. The last property is a std::shared_ptr<T>, or a pointer
/// to a T that derives from std::enable_shared_from_this.
template<typename T>
std::shared_ptr<T> sharedForKeyPath(const QObject *root, const QString &keyPath)
{
    const QVariant value = valueForKeyPath(root, keyPath);
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<T>>())
        return value.value<std::shared_ptr<T>>();
    if constexpr (requires(T & object) { object.weak_from_this(); }) {
        if (T *object = qobject_cast<T *>(linkedObject(value)))
            return std::static_pointer_cast<T>(object->weak_from_this().lock());
    }
    return nullptr;
}

} // namespace qz
