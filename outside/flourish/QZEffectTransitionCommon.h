#pragma once

#include <outside/flourish/QZEffectVariable.h>

#include <QObject>
#include <QUuid>

namespace qz {

/// What an effect and a transition share. Both describe something for the host's renderer to do, and render nothing.
class FLOURISH_EXPORT QZEffectTransitionCommon : public QObject
{
    Q_OBJECT

public:
    QString name() const { return m_name; }
    /// Copies keep it: equal identities are the same pick, whatever their variables have been set to.
    QUuid uuid() const { return m_uuid; }
    QString behaviorDescription() const { return m_behaviorDescription; }
    /// The kind of thing that is rendered.
    QString renderID() const { return m_renderID; }
    const QZEffectVariables &variables() const { return m_variables; }

    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled);

    QString category() const { return m_category; }
    void setCategory(const QString &category);

    bool operator==(const QZEffectTransitionCommon &other) const;

Q_SIGNALS:
    /// A property or a variable was written.
    void changed();

protected:
    /// Becomes the variables' parent.
    QZEffectTransitionCommon(const QString &name, const QUuid &uuid, bool isEnabled, const QString &behaviorDescription,
                             const QString &renderID, QZEffectVariables variables, const QString &category);

    QZEffectVariables copyOfVariables() const;

private:
    QString m_name;
    QUuid m_uuid;
    bool m_isEnabled;
    QString m_behaviorDescription;
    QString m_renderID;
    QZEffectVariables m_variables;
    QString m_category;
};

} // namespace qz
