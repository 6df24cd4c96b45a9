/*
 * Cleans a preset's name whenever it is set, before testing whether it is empty.
 */
#include <outside/sundry/QZPreset.h>
#include <outside/sundry/ShownNames.h>

namespace qz {

QZPreset::QZPreset(const QUuid &uuid, const QString &name, const QString &unnamed)
    : m_uuid(uuid)
    , m_name(cleanedName(name))
{
    // The name stays empty if `unnamed` cleans to nothing too.
    if (m_name.isEmpty())
        m_name = cleanedName(unnamed);
}

void QZPreset::setName(const QString &name)
{
    if (const QString cleaned = cleanedName(name); !cleaned.isEmpty())
        m_name = cleaned;
}

} // namespace qz
