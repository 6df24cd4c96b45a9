#include <outside/sundry/QZPreset.h>

namespace qz {

QZPreset::QZPreset(const QUuid &uuid, const QString &name)
    : m_uuid(uuid)
    , m_name(name)
{}

void QZPreset::setName(const QString &name)
{
    m_name = name;
}

} // namespace qz
