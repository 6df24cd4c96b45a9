/*
 * An effect whose data is all kept by QZEffectTransitionCommon; copy() returns a new object and
 * leaves this one as it is.
 */
#pragma once

#include <outside/flourish/QZEffectTransitionCommon.h>

namespace qz {

class FLOURISH_EXPORT QZEffect : public QZEffectTransitionCommon
{
    Q_OBJECT

public:
    QZEffect(const QString &name, const QUuid &uuid, bool isEnabled, const QString &behaviorDescription,
             const QString &renderID, QZEffectVariables variables, const QString &category);

    std::shared_ptr<QZEffect> copy() const;
};

using QZEffects = std::vector<std::shared_ptr<QZEffect>>;

} // namespace qz
