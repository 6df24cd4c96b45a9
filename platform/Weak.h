#pragma once

#include <platform/Export.h>

#include <QPointer>

#include <concepts>
#include <memory>

namespace qz {

/// Makes an object the possible referent of a Weak. Interfaces inherit it virtually: `public virtual Trackable`.
class PLATFORM_EXPORT Trackable
{
public:
    Trackable() = default;
    /// A copy is another object: references to the source do not follow it.
    Trackable(const Trackable &) {}
    Trackable &operator=(const Trackable &) { return *this; }
    virtual ~Trackable();

    /// Expires when the object goes.
    std::weak_ptr<const void> lifetime() const;

protected:
    /// Clears every weak reference now. Base classes are destroyed last, so a destructor that can cause calls back
    /// into the object (through its children or parts) calls this first.
    void expireWeakReferences();

private:
    mutable std::shared_ptr<const void> m_token;
    bool m_expired = false;
};

/// A reference that reads null once its object has gone, however the object is owned.
///
/// The object is a Trackable or a QObject. T needs to be complete only where a reference is made.
template<typename T>
class Weak
{
public:
    Weak() = default;
    Weak(std::nullptr_t) {}

    template<typename U>
    requires std::convertible_to<U *, T *> Weak(U *object)
        : m_object(object)
    {
        if (!object)
            return;
        if constexpr (std::derived_from<U, Trackable>)
            m_lifetime = static_cast<const Trackable *>(object)->lifetime();
        else
            m_guard = const_cast<QObject *>(static_cast<const QObject *>(object));
    }

    template<typename U>
    requires std::convertible_to<U *, T *> Weak(const std::shared_ptr<U> &object)
        : Weak(object.get())
    {}

    T *get() const { return m_lifetime.expired() && !m_guard ? nullptr : m_object; }
    operator T *() const { return get(); }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    void reset() { *this = Weak(); }

private:
    T *m_object = nullptr;
    std::weak_ptr<const void> m_lifetime;
    QPointer<QObject> m_guard;
};

} // namespace qz
