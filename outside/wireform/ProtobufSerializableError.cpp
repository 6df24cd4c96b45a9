#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>

#include <google/protobuf/message.h>

namespace qz {

namespace {

/// The most characters of each text that the description of an error quotes: enough for a property, a value or a
/// small message, and a bound however large the payload.
constexpr qsizetype longestQuote = 80;
/// A message of more bytes than this is described by its type alone: the text of all its fields could run to
/// megabytes, and take seconds to make.
constexpr size_t largestDescribedMessage = 256;

QString quoted(QString text)
{
    if (text.size() <= longestQuote)
        return text;
    qsizetype kept = longestQuote - 1;
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    text.truncate(kept);
    return text + QChar(0x2026);
}

} // namespace

ProtobufSerializableError::ProtobufSerializableError(const QString &message, const QString &property,
                                                     const QVariant &value, std::source_location location)
    : std::runtime_error(QStringLiteral("Cannot read \"%1\" with the value \"%2\" in %3")
                             .arg(quoted(property), quoted(value.toString()), quoted(message))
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
    // Measuring the message walks it without making any text.
    std::string description(message.GetTypeName());
    if (message.ByteSizeLong() <= largestDescribedMessage)
        description += " {" + message.ShortDebugString() + '}';
    return wire::fromProtoText(description);
}

} // namespace qz
