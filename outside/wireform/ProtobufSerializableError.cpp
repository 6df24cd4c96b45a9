#include <outside/wireform/ProtobufSerializableError.h>

#include <google/protobuf/message.h>

namespace qz {

ProtobufSerializableError::ProtobufSerializableError(const QString &message, const QString &property,
                                                     const QVariant &value, std::source_location location)
    : std::runtime_error(QStringLiteral("Cannot read \"%1\" with the value \"%2\" in %3")
                             .arg(property, value.toString(), message)
                             .toStdString())
    , m_message(message)
    , m_property(property)
    , m_value(value)
    , m_location(location)
{}

ProtobufSerializableError::ProtobufSerializableError(const google::protobuf::Message &message, const QString &property,
                                                     const QVariant &value, std::source_location location)
    : ProtobufSerializableError(describe(message), property, value, location)
{}

ProtobufSerializableError::~ProtobufSerializableError() = default;

ProtobufSerializableError ProtobufSerializableError::unknownCase(const QString &property, int number,
                                                                 std::source_location location)
{
    return {QStringLiteral("unrecognized(%1)").arg(number), property, number, location};
}

QString ProtobufSerializableError::describe(const google::protobuf::Message &message)
{
    return QString::fromStdString(std::string(message.GetTypeName()) + " {" + message.ShortDebugString() + '}');
}

} // namespace qz
