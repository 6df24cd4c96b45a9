/*
 * Creates and copies the record of what an event triggers, and converts it to and from its
 * protobuf message.
 */
#include <almanac/model/QZEventAction.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/calendar.pb.h>

#include <utility>

namespace qz {

QZEventAction::QZEventAction(QZEventActionType type, std::optional<QUuid> actionUUID)
    : m_type(type)
    , m_actionUUID(actionUUID)
{}

QZEventActionPtr QZEventAction::create(QZEventActionType type, std::optional<QUuid> actionUUID)
{
    return QZEventActionPtr(new QZEventAction(type, actionUUID));
}

QZEventActionPtr QZEventAction::copy() const
{
    // The copy refers to the same host object, since only that object's identifier is held.
    return create(m_type, m_actionUUID);
}

QZEventActionPtr QZEventAction::fromProtoData(const wire::Calendar_Event_Action &message)
{
    return create(message.type(), message.has_uuid() ? std::optional(wire::fromProto(message.uuid())) : std::nullopt);
}

wire::Calendar_Event_Action QZEventAction::protoData() const
{
    wire::Calendar_Event_Action message;
    // Checked before the cast, which would wrap silently: 4294967295 is written as it is, but
    // 4294967296 would turn into 0 and -1 into 4294967295.
    if (!std::in_range<std::uint32_t>(m_type.rawValue))
        throw ProtobufSerializableError(message, QStringLiteral("type"), qint64(m_type.rawValue));
    message.set_type(std::uint32_t(m_type.rawValue));
    if (m_actionUUID)
        *message.mutable_uuid() = wire::toProto(*m_actionUUID);
    return message;
}

} // namespace qz
