/*
 * Turns dotted paths into a flat table of watches and funnels the signals of the objects on them
 * into one slot. follow() walks each path from the root and fills the table; relay() looks up the
 * sender and signal there, walks again if a link has changed, then hands the affected paths to the
 * handler.
 */
#include <platform/KeyPath.h>
#include <platform/KeyPathRelay.h>

#include <QMetaProperty>
#include <QPointer>
#include <QVarLengthArray>

namespace qz {

QStringList prefixedKeyPaths(const QString &link, const QStringList &keyPaths)
{
    QStringList prefixed;
    for (const QString &keyPath : keyPaths)
        prefixed.append(link + '.' + keyPath);
    return prefixed;
}

KeyPathRelay::KeyPathRelay(const QObject *root, QStringList keyPaths, std::function<void(const QString &)> handler)
    : m_root(root)
    , m_keyPaths(std::move(keyPaths))
    , m_handler(std::move(handler))
{
    follow();
}

// An object that has been replaced stays connected for as long as it lives, but matches no watch any more.
void KeyPathRelay::follow()
{
    m_objects.clear();
    m_watches.clear();
    for (quint16 index = 0; index < m_keyPaths.size(); ++index) {
        const QList<QByteArray> keys = m_keyPaths.at(index).toUtf8().split('.');
        const QObject *object = m_root;
        // Stops at a null link: for "a.b.c" with b null, a and b are watched as links and c is not
        // until one of them signals.
        for (qsizetype i = 0; object && i < keys.size(); ++i) {
            const QMetaObject *meta = object->metaObject();
            const QMetaProperty property = meta->property(meta->indexOfProperty(keys[i].constData()));
            const bool isLink = i + 1 < keys.size();
            if (property.hasNotifySignal())
                m_watches.push_back({listenTo(object), quint16(property.notifySignalIndex()), index, isLink});
            object = isLink ? linkedObject(property.read(object)) : nullptr;
        }
    }
    m_objects.squeeze();
    m_watches.shrink_to_fit();
}

/// Returns the object's place in the list. A connection for each signal would outweigh the objects themselves.
quint16 KeyPathRelay::listenTo(const QObject *object)
{
    constexpr int everySignal = -1;
    static const int slot = staticMetaObject.indexOfSlot("relay()");

    if (!m_objects.contains(object)) {
        // follow() empties m_objects but leaves connections in place, so without UniqueConnection
        // a second walk would make relay() run twice per signal.
        QMetaObject::connect(object, everySignal, this, slot, Qt::UniqueConnection);
        m_objects.append(object);
    }
    return quint16(m_objects.indexOf(object));
}

void KeyPathRelay::relay()
{
    // A replaced object gives -1, which equals no unsigned objectIndex.
    const qsizetype objectIndex = m_objects.indexOf(sender());
    const int signalIndex = senderSignalIndex();
    QVarLengthArray<QString, 16> affected;
    bool linkChanged = false;
    for (const Watch &watch : m_watches) {
        if (watch.objectIndex == objectIndex && watch.signalIndex == signalIndex) {
            // Copied out now, because follow() rebuilds m_watches.
            affected.append(m_keyPaths.at(watch.keyPathIndex));
            linkChanged |= watch.isLink;
        }
    }
    // Comes before the handler, so that changes it makes to the new objects are already heard.
    if (linkChanged)
        follow();

    const QPointer<KeyPathRelay> alive(this);
    for (const QString &keyPath : affected) {
        if (alive)
            m_handler(keyPath);
    }
}

} // namespace qz
