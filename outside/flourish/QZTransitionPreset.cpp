#include <outside/flourish/QZTransitionPreset.h>
#include <platform/NotificationCenter.h>

namespace qz {

QZTransitionPreset::QZTransitionPreset(const QUuid &uuid, const QString &name, const QZTransition &transition)
    : QZPreset(uuid, name)
{
    keep(transition);
}

void QZTransitionPreset::setName(const QString &name)
{
    QZPreset::setName(name);
    NotificationCenter::instance().post(presetChangedName, this);
}

void QZTransitionPreset::setTransition(const QZTransition &transition)
{
    keep(transition);
    NotificationCenter::instance().post(presetTransitionChanged, this);
}

void QZTransitionPreset::keep(const QZTransition &transition)
{
    m_transition = transition.copy();
    m_transition->setFavoriteUUID(uuid());
}

} // namespace qz
