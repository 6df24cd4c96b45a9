#pragma once

#include <outside/flourish/QZEffectTransitionCommon.h>

#include <optional>

namespace qz {

class FLOURISH_EXPORT QZTransition : public QZEffectTransitionCommon
{
    Q_OBJECT

public:
    QZTransition(const QString &name, const QUuid &uuid, bool isEnabled, const QString &behaviorDescription,
                 const QString &renderID, QZEffectVariables variables, const QString &category, double duration,
                 std::optional<QUuid> favoriteUUID = {});

    std::shared_ptr<QZTransition> copy() const { return copy(uuid()); }
    /// A copy that is a pick of its own.
    std::shared_ptr<QZTransition> copy(const QUuid &uuid) const;

    /// One that names nothing to render counts as no transition.
    bool isValid() const { return !renderID().isEmpty(); }
    /// In seconds.
    double duration() const { return m_duration; }

    bool isFavorite() const { return m_favoriteUUID.has_value(); }
    /// The preset that this transition was saved as.
    std::optional<QUuid> favoriteUUID() const { return m_favoriteUUID; }
    void setFavoriteUUID(std::optional<QUuid> uuid);

    bool operator==(const QZTransition &other) const;

private:
    double m_duration;
    std::optional<QUuid> m_favoriteUUID;
};

using QZTransitions = std::vector<std::shared_ptr<QZTransition>>;

/// The identity of a transition that may be null.
inline std::optional<QUuid> uuidOf(const std::shared_ptr<QZTransition> &transition)
{
    return transition ? std::optional(transition->uuid()) : std::nullopt;
}

} // namespace qz
