#pragma once

#include <platform/Export.h>
#include <platform/Observation.h>

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace qz {

struct Notification
{
    QString name;
    /// May be null.
    QObject *sender = nullptr;
    QVariantMap userInfo;
};

/// Named notifications between parties that do not know each other. Observers are added and called on the main
/// thread, in the order in which they were added.
class PLATFORM_EXPORT NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &instance();

    /// Hears `name` from any sender.
    [[nodiscard]] Observation observe(const QString &name, Handler handler);
    /// Hears `name` from this sender alone.
    [[nodiscard]] Observation observe(const QString &name, const QObject *sender, Handler handler);

    /// On the main thread, returns when every observer has been called. From another thread the notification is
    /// queued, and dropped if its sender goes before it is delivered.
    void post(const QString &name, QObject *sender = nullptr, const QVariantMap &userInfo = {});
    /// As above, but a queued notification keeps its sender alive.
    void post(const QString &name, const std::shared_ptr<QObject> &sender, const QVariantMap &userInfo = {});

private:
    struct Observer;

    NotificationCenter() = default;
    void deliver(const Notification &notification);

    QHash<QString, QList<std::shared_ptr<Observer>>> m_observers;
};

} // namespace qz
