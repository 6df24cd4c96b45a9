/*
 * Reads, writes and observes a property through a path of names such as `a.b.c`, where each key
 * but the last leads to another object. Reading and writing walk the path afresh on each call.
 * Observing keeps one link per key; a reported change renews the links that now belong to other
 * objects, then calls the handler. linkedObject() decides throughout whether a value leads on to
 * an object.
 */
#include <platform/KeyPath.h>

#include <QEvent>
#include <QMetaProperty>
#include <QPointer>
#include <QStringEncoder>
#include <QVarLengthArray>

namespace qz {
namespace {

using Keys = QList<QByteArray>;

Keys split(const QString &keyPath)
{
    return keyPath.toUtf8().split('.');
}

/// The object that has the last key.
QObject *holder(const QObject *root, const Keys &keys)
{
    auto *object = const_cast<QObject *>(root);
    for (qsizetype i = 0; object && i < keys.size() - 1; ++i)
        object = linkedObject(object->property(keys[i].constData()));
    return object;
}

// Has to be owned by a shared_ptr, as changed() calls shared_from_this(). `m_links[i]` belongs to
// key i and the object that holds it, which is null where the path breaks off.
class KeyPathObserver : public QObject, public std::enable_shared_from_this<KeyPathObserver>
{
    Q_OBJECT

public:
    KeyPathObserver(const QObject *root, Keys keys, std::function<void()> handler)
        : m_root(const_cast<QObject *>(root))
        , m_keys(std::move(keys))
        , m_handler(std::move(handler))
        , m_links(m_keys.size())
    {
        follow();
    }

    void stop()
    {
        m_root = nullptr;
        follow();
    }

    Q_SLOT void changed()
    {
        if (!m_root)
            return;
        // The handler may drop the last Observation and with it this observer, which has to live
        // until the handler returns.
        const auto keepAlive = shared_from_this();
        follow();
        m_handler();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
            for (qsizetype i = 0; i < m_keys.size(); ++i) {
                // An object that has left the path may still have this filter installed; its
                // events match no link.
                if (m_links[i].object == watched && m_keys[i] == name) {
                    changed();
                    // changed() may have been the end of this observer, so no member is touched
                    // after it.
                    break;
                }
            }
        }
        return false;
    }

private:
    struct Link
    {
        QPointer<QObject> object;
        Observation notifySignal;
    };

    // Links that are unchanged keep their connection, and with it their place among the signal's receivers.
    void follow()
    {
        QObject *object = m_root;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            // A destroyed object turns its QPointer null, so a new one at the same address is
            // still noticed.
            if (m_links[i].object != object)
                m_links[i] = {object, object ? watch(*object, m_keys[i]) : Observation()};
            if (object && i < m_keys.size() - 1)
                object = linkedObject(object->property(m_keys[i].constData()));
        }
    }

    Observation watch(QObject &object, const QByteArray &key)
    {
        static const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("changed()"));

        const QMetaObject *meta = object.metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(key.constData()));
        // A name that is not declared may be a dynamic property, now or later. Those report a
        // change through an event, not a signal, so they need the filter.
        if (property.hasNotifySignal())
            return connect(&object, property.notifySignal(), this, slot);
        if (!property.isValid())
            object.installEventFilter(this);
        return {};
    }

    QPointer<QObject> m_root;
    Keys m_keys;
    std::function<void()> m_handler;
    std::vector<Link> m_links;
};

} // namespace

QObject *linkedObject(const QVariant &value)
{
    // Pointers to classes derived from QObject take the short way. Other types need a conversion
    // known to QMetaType, and without one the result is null.
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return value.value<QObject *>();
    QObject *object = nullptr;
    if (value.isValid())
        QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<QObject *>(), &object);
    return object;
}

QVariant valueForKeyPath(const QObject *root, const QString &keyPath)
{
    // Read for every item of long lists, so the keys are not put on the heap.
    const QObject *object = root;
    QVariant value;
    QVarLengthArray<char> key;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QStringView part : qTokenize(keyPath, u'.')) {
        if (!key.isEmpty())
            object = linkedObject(value);
        if (!object)
            return {};
        // requiredSpace() is an upper bound, so the terminator goes where the encoder stopped, not
        // at the end of the buffer.
        key.resize(toUtf8.requiredSpace(part.size()) + 1);
        *toUtf8.appendToBuffer(key.data(), part) = 0;
        value = object->property(key.constData());
    }
    return value;
}

QObject *objectForKeyPath(const QObject *root, const QString &keyPath)
{
    return linkedObject(valueForKeyPath(root, keyPath));
}

bool setValueForKeyPath(QObject *root, const QString &keyPath, const QVariant &value)
{
    const Keys keys = split(keyPath);
    QObject *object = holder(root, keys);
    if (!object)
        return false;

    const QByteArray &key = keys.last();
    // A name that the object neither declares nor already holds as a dynamic property is refused,
    // so a misspelt key adds nothing. setProperty() returns false for a dynamic property even on
    // success, hence the fixed result below.
    if (object->metaObject()->indexOfProperty(key.constData()) >= 0)
        return object->setProperty(key.constData(), value);
    if (!object->dynamicPropertyNames().contains(key))
        return false;
    // An invalid value would remove the property for good.
    object->setProperty(key.constData(), value.isValid() ? value : QVariant::fromValue(nullptr));
    return true;
}

Observation observeKeyPath(const QObject *root, const QString &keyPath, std::function<void()> handler,
                           InitialCall initialCall)
{
    const auto observer = std::make_shared<KeyPathObserver>(root, split(keyPath), handler);
    // The pointer is null, yet its deleter runs when the last copy goes. Until then the deleter is
    // what keeps the observer alive.
    Observation observation(std::shared_ptr<void>(nullptr, [observer](void *) { observer->stop(); }));
    if (initialCall == InitialCall::yes)
        handler();
    return observation;
}

} // namespace qz

#include "KeyPath.moc"
