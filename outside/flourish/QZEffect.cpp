/*
 * Hands an effect's data to the common base and makes copies of effects.
 */
#include <outside/flourish/QZEffect.h>

namespace qz {

QZEffect::QZEffect(const QString &name, const QUuid &uuid, bool isEnabled, const QString &behaviorDescription,
                   const QString &renderID, QZEffectVariables variables, const QString &category)
    : QZEffectTransitionCommon(name, uuid, isEnabled, behaviorDescription, renderID, std::move(variables), category)
{}

std::shared_ptr<QZEffect> QZEffect::copy() const
{
    // The copy keeps the UUID, so that alone cannot tell it from its source; the variables come
    // from copyOfVariables().
    return std::make_shared<QZEffect>(name(), uuid(), isEnabled(), behaviorDescription(), renderID(), copyOfVariables(),
                                      category());
}

} // namespace qz
