#pragma once

#include <outside/flourish/QZEffect.h>
#include <outside/sundry/QZPreset.h>

namespace qz {

/// A list of effects that the user saved with their settings.
class FLOURISH_EXPORT QZEffectPreset : public QZPreset
{
    Q_OBJECT

public:
    QZEffectPreset(const QUuid &uuid, const QString &name, const QZEffects &effects);

    /// Copies.
    QZEffects effects() const;
    bool matches(const QZEffects &effects) const;

private:
    QZEffects m_effects;
};

} // namespace qz
