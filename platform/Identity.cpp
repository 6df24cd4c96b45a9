/*
 * Takes one random identifier per process and counts up atomically in its last eight bytes,
 * leaving the first of them fixed.
 */
#include <platform/Identity.h>

#include <QtEndian>

#include <atomic>

namespace qz {

QUuid makeUuid()
{
    static const QUuid processPrefix = QUuid::createUuid();
    static std::atomic<quint64> counter = qFromUnaligned<quint64>(processPrefix.data4);

    QUuid uuid = processPrefix;
    qToBigEndian<quint64>(counter++, uuid.data4);
    uuid.data4[0] = processPrefix.data4[0]; // holds the variant bits
    return uuid;
}

} // namespace qz
