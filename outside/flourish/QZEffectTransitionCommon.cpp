/*
 * Holds the state that effects and transitions have in common, and ties each variable to its
 * owner, so that a write to a variable surfaces as the owner's changed signal. The setters here
 * emit that signal too, even if the value stays the same.
 */
#include <outside/flourish/QZEffectTransitionCommon.h>

namespace qz {

QZEffectTransitionCommon::QZEffectTransitionCommon(const QString &name, const QUuid &uuid, bool isEnabled,
                                                   const QString &behaviorDescription, const QString &renderID,
                                                   QZEffectVariables variables, const QString &category)
    : m_name(name)
    , m_uuid(uuid)
    , m_isEnabled(isEnabled)
    , m_behaviorDescription(behaviorDescription)
    , m_renderID(renderID)
    , m_variables(std::move(variables))
    , m_category(category)
{
    // Without this link a variable would still store new values, but this object would not signal
    // them.
    for (const auto &variable : m_variables)
        variable->setParentEffect(this);
}

void QZEffectTransitionCommon::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
    Q_EMIT changed();
}

void QZEffectTransitionCommon::setCategory(const QString &category)
{
    m_category = category;
    Q_EMIT changed();
}

bool QZEffectTransitionCommon::operator==(const QZEffectTransitionCommon &other) const
{
    // Variables are compared in pairs, so their order counts. The behavior description is left
    // out.
    return m_uuid == other.m_uuid && m_name == other.m_name && m_isEnabled == other.m_isEnabled
           && m_renderID == other.m_renderID && m_category == other.m_category
           && std::ranges::equal(m_variables, other.m_variables,
                                 [](const auto &a, const auto &b) { return a->equals(*b); });
}

QZEffectVariables QZEffectTransitionCommon::copyOfVariables() const
{
    QZEffectVariables copies;
    for (const auto &variable : m_variables)
        copies.push_back(variable->copy());
    return copies;
}

} // namespace qz
