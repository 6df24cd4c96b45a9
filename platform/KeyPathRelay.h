#pragma once

#include <platform/Export.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

namespace qz {

/// `link`, a dot and the key path, for each of `keyPaths`.
PLATFORM_EXPORT QStringList prefixedKeyPaths(const QString &link, const QStringList &keyPaths);

/// Reports changes along many key paths of one object, at a fraction of the memory of an observation for each: every
/// model object of a large document can have one. It follows Q_PROPERTYs only, and must not outlive its root.
class PLATFORM_EXPORT KeyPathRelay : public QObject
{
    Q_OBJECT

public:
    /// `handler` gets each key path whose last key, or a link on the way, has signalled a change.
    KeyPathRelay(const QObject *root, QStringList keyPaths, std::function<void(const QString &)> handler);

private:
    struct Watch
    {
        quint16 objectIndex;
        quint16 signalIndex;
        quint16 keyPathIndex : 15;
        quint16 isLink : 1;
    };

    Q_SLOT void relay();
    void follow();
    quint16 listenTo(const QObject *object);

    const QObject *m_root;
    QStringList m_keyPaths;
    std::function<void(const QString &)> m_handler;
    QList<const QObject *> m_objects; ///< Only compared.
    std::vector<Watch> m_watches;
};

} // namespace qz
