/*
 * Copies effects on the way in and on the way out, so later edits to a caller's effects cannot
 * reach the ones that a preset stores.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZEffectPreset.h>

namespace qz {
namespace {

QZEffects copiesOf(QZEffects effects)
{
    for (auto &effect : effects)
        effect = effect->copy();
    return effects;
}

} // namespace

QZEffectPreset::QZEffectPreset(const QUuid &uuid, const QString &name, const QZEffects &effects)
    : QZPreset(uuid, name, flourishBundle().text("QZ_UNTITLED_PRESET"))
    , m_effects(copiesOf(effects))
{}

QZEffects QZEffectPreset::effects() const
{
    return copiesOf(m_effects);
}

bool QZEffectPreset::matches(const QZEffects &effects) const
{
    // Order counts, and lists of different lengths do not match.
    return std::ranges::equal(m_effects, effects, [](const auto &a, const auto &b) { return *a == *b; });
}

} // namespace qz
