/*
 * Reads, writes and watches an item's transition through the key path that the item gives for it.
 * The path is looked up once, on construction, and the other methods depend on it: without one,
 * reads give null and writes do nothing.
 */
#include <loupe/effects/ItemTransition.h>
#include <loupe/shell/LoupeItem.h>
#include <outside/flourish/QZTransition.h>
#include <platform/KeyPath.h>

namespace qz {

ItemTransition::ItemTransition(std::shared_ptr<QObject> object)
    : m_object(std::move(object))
{
    // The cast gives null for a null object as well as for another type, and both leave the key
    // path empty.
    if (const auto *item = qobject_cast<LoupeItem *>(m_object.get()))
        m_keyPath = item->keyPath(LoupeItemMediaProperty::transition);
}

std::shared_ptr<QZTransition> ItemTransition::stored() const
{
    return m_keyPath ? sharedForKeyPath<QZTransition>(m_object.get(), *m_keyPath) : nullptr;
}

std::shared_ptr<QZTransition> ItemTransition::valid() const
{
    const auto transition = stored();
    return transition && transition->isValid() ? transition : nullptr;
}

void ItemTransition::set(const std::shared_ptr<QZTransition> &transition) const
{
    if (m_keyPath)
        setValueForKeyPath(m_object.get(), *m_keyPath, QVariant::fromValue(transition));
}

Observation ItemTransition::observe(std::function<void()> handler) const
{
    return observeKeyPath(m_keyPath ? m_object.get() : nullptr, m_keyPath.value_or(QString()), std::move(handler),
                          InitialCall::yes);
}

} // namespace qz
