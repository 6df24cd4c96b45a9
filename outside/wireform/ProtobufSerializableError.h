#pragma once

#include <outside/wireform/Export.h>
#include <outside/wireform/Forward.h>

#include <QString>
#include <QVariant>

#include <source_location>
#include <stdexcept>

namespace qz {

/// What a reader throws for a message that describes no valid object. Its description, what(), names the property,
/// the value and what was read in a few words, however large the payload.
class WIREFORM_EXPORT ProtobufSerializableError : public std::runtime_error
{
public:
    /// `message` describes what was being read, where that is not a message: an enumeration value, or a list.
    ProtobufSerializableError(const QString &message, const QString &property, const QVariant &value,
                              std::source_location location = std::source_location::current());
    ProtobufSerializableError(const google::protobuf::Message &message, const QString &property, const QVariant &value,
                              std::source_location location = std::source_location::current());
    ~ProtobufSerializableError() override;

    /// For a number that is none of an enumeration's known cases. `value()` is that number.
    static ProtobufSerializableError unknownCase(const QString &property, int number,
                                                 std::source_location location = std::source_location::current());

    /// The type and the fields of a message, on one line; a large message by its type alone.
    static QString describe(const google::protobuf::Message &message);

    QString message() const { return m_message; }
    QString property() const { return m_property; }
    QVariant value() const { return m_value; }
    const char *file() const { return m_location.file_name(); }
    int line() const { return static_cast<int>(m_location.line()); }

private:
    QString m_message;
    QString m_property;
    QVariant m_value;
    std::source_location m_location;
};

} // namespace qz
