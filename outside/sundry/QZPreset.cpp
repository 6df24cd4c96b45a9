#include <outside/sundry/QZPreset.h>
#include <outside/sundry/ShownNames.h>

namespace qz {

QZPreset::QZPreset(const QUuid &uuid, const QString &name)
    : m_uuid(uuid)
    , m_name(cleanedName(name))
{}

void QZPreset::setName(const QString &name)
{
    m_name = cleanedName(name);
}

} // namespace qz
