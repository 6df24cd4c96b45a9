/*
 * Keeps a private copy of a transition under a name, and posts a notification when either is
 * replaced.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZTransitionPreset.h>
#include <outside/sundry/ShownNames.h>
#include <platform/NotificationCenter.h>

namespace qz {
namespace {

/// What a new favourite of `transition` is called at first.
QString unnamed(const QZTransition &transition)
{
    const QString name = cleanedName(transition.name());
    return name.isEmpty() ? flourishBundle().text("QZ_UNTITLED_PRESET") : name;
}

} // namespace

QZTransitionPreset::QZTransitionPreset(const QUuid &uuid, const QString &name, const QZTransition &transition)
    : QZPreset(uuid, name, unnamed(transition))
{
    // Calls keep() and not setTransition(), so construction posts no notification.
    keep(transition);
}

void QZTransitionPreset::setName(const QString &name)
{
    QZPreset::setName(name);
    // Posted after the base class has taken the name, so observers read the new one.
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
    // Replaces any favourite identity copied from the source, linking the transition to this
    // preset.
    m_transition->setFavoriteUUID(uuid());
}

} // namespace qz
