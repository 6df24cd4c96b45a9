#pragma once

#include <outside/flourish/QZTransition.h>
#include <outside/sundry/QZPreset.h>

namespace qz {

/// A favourite: a transition that the user saved with its settings.
class FLOURISH_EXPORT QZTransitionPreset : public QZPreset
{
    Q_OBJECT

public:
    /// Notifications, each with the preset as its sender.
    static constexpr QLatin1StringView presetChangedName{"presetChangedName"};
    static constexpr QLatin1StringView presetTransitionChanged{"presetTransitionChanged"};
    static constexpr QLatin1StringView presetsChanged{"presetsChanged"};

    QZTransitionPreset(const QUuid &uuid, const QString &name, const QZTransition &transition);

    void setName(const QString &name) override;

    /// A copy, which names this preset as its favourite.
    std::shared_ptr<QZTransition> transition() const { return m_transition->copy(); }
    void setTransition(const QZTransition &transition);

private:
    void keep(const QZTransition &transition);

    std::shared_ptr<QZTransition> m_transition;
};

} // namespace qz
