#pragma once

#include <almanac/Export.h>
#include <outside/wireform/Forward.h>

#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace qz {

/// A kind of action. Every value but `none` means what the host says; only 0 to 2³² − 1 can be stored.
struct QZEventActionType
{
    constexpr QZEventActionType(std::int64_t rawValue = 0)
        : rawValue(rawValue)
    {}

    static const QZEventActionType none;

    constexpr bool operator==(const QZEventActionType &) const = default;

    std::int64_t rawValue;
};

inline constexpr QZEventActionType QZEventActionType::none{0};

class QZEventAction;
using QZEventActionPtr = std::shared_ptr<QZEventAction>;

/// What the host is to do when an event fires. The scheduler only hands it over.
class ALMANAC_EXPORT QZEventAction
{
public:
    static QZEventActionPtr create(QZEventActionType type, std::optional<QUuid> actionUUID = std::nullopt);
    QZEventActionPtr copy() const;

    /// Throws ProtobufSerializableError for a malformed identifier.
    static QZEventActionPtr fromProtoData(const wire::Calendar_Event_Action &message);
    /// Throws ProtobufSerializableError for a type that the message cannot hold.
    wire::Calendar_Event_Action protoData() const;

    QZEventActionType type() const { return m_type; }
    void setType(QZEventActionType type) { m_type = type; }

    /// The host's object that the action works on, if it needs one.
    std::optional<QUuid> actionUUID() const { return m_actionUUID; }
    void setActionUUID(std::optional<QUuid> actionUUID) { m_actionUUID = actionUUID; }

private:
    QZEventAction(QZEventActionType type, std::optional<QUuid> actionUUID);

    QZEventActionType m_type;
    std::optional<QUuid> m_actionUUID;
};

} // namespace qz
