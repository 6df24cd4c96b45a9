/*
 * Keeps a list of observer records for each name. observe() adds a record and returns an
 * Observation whose end deactivates and removes it; post() calls deliver() directly on the main
 * thread and otherwise queues that call there.
 */
#include <platform/NotificationCenter.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace qz {
namespace {

bool isMainThread()
{
    // Without an application object there is nothing to queue on, so whichever thread posts
    // delivers at once.
    return !qApp || QThread::currentThread() == qApp->thread();
}

} // namespace

struct NotificationCenter::Observer
{
    Handler handler;
    QPointer<const QObject> sender;
    // Kept apart from `sender`, which also turns null when the observed object is destroyed; such
    // an observer must not start to hear everyone.
    bool anySender;
    // Cleared when the observation ends, since a delivery under way may still hold the record in
    // its copied list.
    bool active = true;
};

NotificationCenter &NotificationCenter::instance()
{
    // Never destroyed: observations with static storage may end after it would be.
    static auto *center = new NotificationCenter;
    return *center;
}

Observation NotificationCenter::observe(const QString &name, Handler handler)
{
    return observe(name, nullptr, std::move(handler));
}

Observation NotificationCenter::observe(const QString &name, const QObject *sender, Handler handler)
{
    const auto observer = std::make_shared<Observer>(Observer{std::move(handler), sender, sender == nullptr});
    m_observers[name].append(observer);
    return Observation(std::shared_ptr<void>(nullptr, [this, name, observer](void *) {
        observer->active = false;
        m_observers[name].removeOne(observer);
    }));
}

void NotificationCenter::post(const QString &name, QObject *sender, const QVariantMap &userInfo)
{
    if (isMainThread())
        return deliver({name, sender, userInfo});
    QMetaObject::invokeMethod(qApp, [=, this, guard = QPointer(sender)] {
        if (guard || !sender)
            deliver({name, sender, userInfo});
    });
}

void NotificationCenter::post(const QString &name, const std::shared_ptr<QObject> &sender, const QVariantMap &userInfo)
{
    if (isMainThread())
        return deliver({name, sender.get(), userInfo});
    QMetaObject::invokeMethod(qApp, [=, this] { deliver({name, sender.get(), userInfo}); });
}

void NotificationCenter::deliver(const Notification &notification)
{
    // A copy, since handlers add and remove observers.
    const auto observers = m_observers.value(notification.name);
    const QPointer sender(notification.sender);
    for (const auto &observer : observers) {
        // A handler has destroyed the sender, and the notification's raw pointer now dangles, so
        // the remaining observers are not called.
        if (notification.sender && !sender)
            return;
        if (observer->active && (observer->anySender || (sender && observer->sender == sender.data())))
            observer->handler(notification);
    }
}

} // namespace qz
