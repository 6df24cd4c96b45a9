/*
 * Sends values through real bytes and expects them back unchanged, then feeds the readers
 * malformed messages and expects the refusal to name the right property. throughBytes() serves the
 * first kind of test, rejectedProperty() the second.
 */
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <testing/MessageTexts.h>

#include <QTimeZone>

#include <google/protobuf/timestamp.pb.h>
#include <gtest/gtest.h>

#include <limits>

namespace qz {
namespace {

template<typename Value>
Value throughBytes(const Value &value)
{
    // The overload of toProto() chosen for `Value` decides the message type. Parsing into a fresh
    // message ensures that nothing but the bytes carries the value over.
    decltype(wire::toProto(value)) message;
    EXPECT_TRUE(message.ParseFromString(wire::toProto(value).SerializeAsString()));
    return wire::fromProto(message);
}

// Gives the property named by the error, or an empty string when the message is read without
// complaint. An exception of another type escapes and fails the test.
std::string rejectedProperty(const auto &message)
{
    try {
        wire::fromProto(message);
    } catch (const ProtobufSerializableError &error) {
        return error.property().toStdString();
    }
    return {};
}

TEST(Conversions, ValuesSurviveTheBinaryEncoding)
{
    const QUuid uuid = QUuid::createUuid();
    EXPECT_TRUE(throughBytes(uuid) == uuid);

    const QRectF rect(0.1, -7.25, -30, 1e-9);
    EXPECT_TRUE(throughBytes(rect) == rect);

    // The channels have 16 bits: cut to 8, the red of 1 would come back as 0.
    const QColor color = QColor::fromRgba64(1, 32767, 65535, 12345);
    EXPECT_TRUE(throughBytes(color) == color);
    EXPECT_TRUE(throughBytes(QColor::fromHsv(120, 255, 255)) == QColor(Qt::green));

    // The second instant lies 1 ms before the epoch and has to be rounded down to -1 s. The offset
    // of an hour is not stored, so only the instants are compared.
    for (const qint64 milliseconds : {1'700'000'000'250LL, -1LL}) {
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone(3600));
        EXPECT_EQ(throughBytes(instant).toMSecsSinceEpoch(), milliseconds);
    }
}

TEST(Conversions, AddressesKeepReservedCharacters)
{
    // In an encoded address `#` starts a fragment, `?` a query and `%` an escape; here all three
    // belong to the file name.
    const QString name = QString::fromUtf8("take #1? 100% é.png");
    const QUrl absolute = QUrl::fromLocalFile(u'/' + name);
    EXPECT_TRUE(wire::toProto(absolute).has_absolute_string());
    EXPECT_TRUE(throughBytes(absolute) == absolute);

    QUrl relative;
    relative.setPath(name);
    EXPECT_EQ(wire::toProto(relative).relative_path(), name.toStdString());
    EXPECT_TRUE(throughBytes(relative) == relative);
}

TEST(Conversions, TextKeepsEveryCharacter)
{
    for (const auto &[what, text] : test::messageTexts()) {
        SCOPED_TRACE(what);
        const std::string bytes = wire::toProtoText(text);
        EXPECT_EQ(QByteArray::fromStdString(bytes), text.toUtf8()) << "no mark is added or dropped";
        EXPECT_EQ(wire::fromProtoText(bytes), text);

        QUrl relative;
        relative.setPath(text);
        EXPECT_EQ(wire::toProto(relative).relative_path(), bytes);
        EXPECT_EQ(throughBytes(relative).path(), text);
        const QUrl absolute = QUrl::fromLocalFile(u'/' + text);
        EXPECT_EQ(throughBytes(absolute).toLocalFile(), u'/' + text);
    }
}

TEST(Conversions, AnIdentifierAfterAByteOrderMarkIsMalformed)
{
    wire::UUID uuid;
    // These three bytes are U+FEFF in UTF-8. A decoder that dropped them would leave a well-formed
    // identifier.
    uuid.set_text("\xEF\xBB\xBF" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    EXPECT_EQ(rejectedProperty(uuid), "uuid");
}

TEST(Conversions, UnwrittenMessagesReadAsEmpty)
{
    EXPECT_TRUE(wire::fromProto(wire::UUID()).isNull());
    EXPECT_TRUE(wire::fromProto(wire::URL()).isEmpty());
    EXPECT_TRUE(wire::fromProto(wire::Graphics_Rect()).isNull());
    EXPECT_EQ(wire::fromProto(wire::Graphics_Color()).rgba(), 0u);
}

TEST(Conversions, MalformedInputNamesItsProperty)
{
    // The second text starts with a well-formed identifier, which QUuid alone would accept.
    for (const char *text : {"nonsense", "67c8770b-44f1-410a-ab9a-f9b5446f13ee-and-more"}) {
        wire::UUID uuid;
        uuid.set_text(text);
        EXPECT_EQ(rejectedProperty(uuid), "uuid") << text;
    }
    // Setting the empty string still selects the case, so it is refused where an unset address
    // reads as empty.
    for (const char *text : {"", "file:///a b", "http://[broken"}) {
        wire::URL url;
        url.set_absolute_string(text);
        EXPECT_EQ(rejectedProperty(url), "absoluteString") << text;
    }

    EXPECT_EQ(rejectedProperty(wire::toProto(QRectF(0, std::numeric_limits<double>::quiet_NaN(), 1, 1))), "y");
    EXPECT_EQ(rejectedProperty(wire::toProto(QRectF(0, 0, std::numeric_limits<double>::infinity(), 1))), "width");

    wire::Graphics_Color color;
    color.set_alpha(1.5);
    EXPECT_EQ(rejectedProperty(color), "alpha");

    google::protobuf::Timestamp timestamp;
    timestamp.set_seconds(std::numeric_limits<qint64>::max());
    EXPECT_EQ(rejectedProperty(timestamp), "seconds");
}

TEST(Conversions, ARefusalQuotesAFewWholeCharactersOfALongValue)
{
    wire::UUID uuid;
    std::string text;
    // Each round adds three UTF-16 units, a surrogate pair and a letter. The quote would keep 79
    // units, but the 79th is the first half of a pair, so it has to shrink to 78.
    for (int i = 0; i < 100'000; ++i)
        text += "\U0001F600a";
    uuid.set_text(text);
    try {
        wire::fromProto(uuid);
        ADD_FAILURE() << "read";
    } catch (const ProtobufSerializableError &error) {
        const QByteArray description(error.what());
        EXPECT_LT(description.size(), 256);
        const QString read = QString::fromUtf8(description);
        EXPECT_FALSE(read.contains(QChar::ReplacementCharacter) || read.contains(u'?')) << "a character is cut in two";
        EXPECT_EQ(error.value().toString().toStdString(), text);
    }
}

TEST(Schema, AnUnknownEnumerationValueReachesTheReader)
{
    wire::Graphics_Stroke written;
    written.set_type(static_cast<wire::Graphics_Stroke_TypeEnum>(7));
    wire::Graphics_Stroke read;
    // The number has to survive parsing, or a reader could not refuse it.
    ASSERT_TRUE(read.ParseFromString(written.SerializeAsString()));
    EXPECT_EQ(read.type(), 7);
}

} // namespace
} // namespace qz
