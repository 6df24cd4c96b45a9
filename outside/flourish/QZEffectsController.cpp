/*
 * Passes edits of an effect list on to a weakly held receiver, which keeps the list; effects()
 * asks it anew each time. Adding, removing and swapping change the receiver and then emit
 * effectsChanged. A receiver that is a QObject is observed too, so changes it makes by itself
 * arrive through the same signal.
 */
#include <outside/flourish/QZEffectsController.h>
#include <outside/sundry/Collections.h>
#include <platform/KeyPath.h>

namespace qz {

QZEffectsController::QZEffectsController(QZEffects availableEffects)
    : m_availableEffects(std::move(availableEffects))
{}

void QZEffectsController::setObservedEffectsReceiver(QZObservedEffectsReceiving *receiver)
{
    m_receiver = receiver;
    m_receiverObservations.clear();
    // Null both for no receiver and for one that is not a QObject, which has no property to
    // observe.
    if (const auto *object = dynamic_cast<QObject *>(receiver)) {
        m_receiverObservations.push_back(observeKeyPath(object, "effects", [this] { Q_EMIT effectsChanged(); }));
        m_receiverObservations.emplace_back(
            connect(object, &QObject::destroyed, this, [this] { setObservedEffectsReceiver(nullptr); }));
    }
    Q_EMIT effectsChanged();
}

QZEffects QZEffectsController::effects() const
{
    return m_receiver ? m_receiver->effects() : QZEffects();
}

// The edits signal by themselves, since not every receiver can be observed.

void QZEffectsController::addEffect(const QZEffect &effect)
{
    if (!m_receiver)
        return;
    m_receiver->insertEffect(effect.copy(), int(effects().size()));
    Q_EMIT effectsChanged();
}

void QZEffectsController::removeEffectAt(int index)
{
    // Also covers a missing receiver, whose list is empty.
    if (!isValidIndex(effects(), index))
        return;
    m_receiver->removeEffectAt(index);
    Q_EMIT effectsChanged();
}

void QZEffectsController::swapEffects(int first, int second)
{
    const QZEffects list = effects();
    // Sorted because the receiver takes ascending indexes: swapping 3 and 1 puts list[3] at 1 and
    // list[1] at 3.
    const auto [low, high] = std::minmax(first, second);
    if (low == high || !isValidIndex(list, low) || !isValidIndex(list, high))
        return;
    m_receiver->replaceEffectsAt({low, high}, {list[high], list[low]});
    Q_EMIT effectsChanged();
}

void QZEffectsController::setEffectEnabled(int index, bool enabled)
{
    const QZEffects list = effects();
    if (!isValidIndex(list, index))
        return;
    // The effect emits its own changed signal. The list still holds the same effects, so
    // effectsChanged is not emitted here.
    list[index]->setEnabled(enabled);
    if (m_receiver)
        enabled ? m_receiver->effectEnabled(list[index]) : m_receiver->effectDisabled(list[index]);
}

} // namespace qz
