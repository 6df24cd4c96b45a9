/*
 * Extends the common effect data with a duration and the identity of the preset a transition was
 * saved as; copying and comparison cover both additions.
 */
#include <outside/flourish/QZTransition.h>
#include <platform/KeyPath.h>

namespace qz {

QZTransition::QZTransition(const QString &name, const QUuid &uuid, bool isEnabled, const QString &behaviorDescription,
                           const QString &renderID, QZEffectVariables variables, const QString &category,
                           double duration, std::optional<QUuid> favoriteUUID)
    : QZEffectTransitionCommon(name, uuid, isEnabled, behaviorDescription, renderID, std::move(variables), category)
    , m_duration(duration)
    , m_favoriteUUID(favoriteUUID)
{
    registerKeyPathLink<QZTransition>();
}

std::shared_ptr<QZTransition> QZTransition::copy(const QUuid &uuid) const
{
    // The favourite must be passed on explicitly, because the constructor's default would leave
    // the copy with none.
    return std::make_shared<QZTransition>(name(), uuid, isEnabled(), behaviorDescription(), renderID(),
                                          copyOfVariables(), category(), m_duration, m_favoriteUUID);
}

void QZTransition::setFavoriteUUID(std::optional<QUuid> uuid)
{
    // Emits even when the value is unchanged, so a listener should not write it back from its
    // handler.
    m_favoriteUUID = uuid;
    Q_EMIT changed();
}

bool QZTransition::operator==(const QZTransition &other) const
{
    return QZEffectTransitionCommon::operator==(other) && m_duration == other.m_duration
           && m_favoriteUUID == other.m_favoriteUUID;
}

} // namespace qz
