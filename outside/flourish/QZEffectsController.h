#pragma once

#include <outside/flourish/QZEffect.h>
#include <outside/flourish/QZObservedEffectsReceiving.h>
#include <platform/Observation.h>

namespace qz {

/// The host's catalogue of effects, and the editor of one receiver's list of them.
///
/// Without a receiver the list is empty and edits do nothing, as they do for an index outside the list.
class FLOURISH_EXPORT QZEffectsController : public QObject
{
    Q_OBJECT

public:
    explicit QZEffectsController(QZEffects availableEffects = {});

    const QZEffects &availableEffects() const { return m_availableEffects; }

    /// Held weakly.
    QZObservedEffectsReceiving *observedEffectsReceiver() const { return m_receiver; }
    void setObservedEffectsReceiver(QZObservedEffectsReceiving *receiver);

    QZEffects effects() const;
    /// Appends a copy.
    void addEffect(const QZEffect &effect);
    void removeEffectAt(int index);
    void swapEffects(int first, int second);
    void setEffectEnabled(int index, bool enabled);

Q_SIGNALS:
    /// The receiver or its list has changed.
    void effectsChanged();

private:
    QZEffects m_availableEffects;
    Weak<QZObservedEffectsReceiving> m_receiver;
    Observations m_receiverObservations;
};

} // namespace qz
