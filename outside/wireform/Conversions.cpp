/*
 * Translates values between Qt and protobuf in pairs of overloads, one to write and one to read.
 * Writers store what they get without checking it, while readers throw an error that names the
 * first bad property. Rectangles go through the point and size overloads, so the checks made there
 * hold for them too.
 */
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>

#include <google/protobuf/timestamp.pb.h>

#include <chrono>
#include <cmath>

namespace qz::wire {

namespace {

// Passes `value` through, so that a reader can check a number while it builds its result. Refuses
// NaN and both infinities.
double finite(const google::protobuf::Message &message, const char *property, double value)
{
    if (!std::isfinite(value))
        throw ProtobufSerializableError(message, QString::fromLatin1(property), value);
    return value;
}

float colorComponent(const Graphics_Color &message, const char *property, double value)
{
    // Written as a negated range test because NaN fails every comparison: `value < 0 || value > 1`
    // would let it through.
    if (!(value >= 0 && value <= 1))
        throw ProtobufSerializableError(message, QString::fromLatin1(property), value);
    return static_cast<float>(value);
}

} // namespace

QString fromProtoText(std::string_view text)
{
    // Without ConvertInitialBom the decoder swallows a leading U+FEFF; Stateless keeps nothing from one call to the
    // next.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::string toProtoText(QStringView text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return {bytes.constData(), std::size_t(bytes.size())};
}

UUID toProto(const QUuid &uuid)
{
    UUID message;
    if (!uuid.isNull())
        message.set_text(toProtoText(uuid.toString(QUuid::WithoutBraces)));
    return message;
}

QUuid fromProto(const UUID &message)
{
    const QString text = fromProtoText(message.text());
    // Writing the identifier out again exposes both cases: "nonsense" comes back as zeros, and a
    // text with a tail comes back shorter. Capital letters pass, braces do not.
    const QUuid uuid = QUuid::fromString(text);
    // QUuid reads malformed text as the null identifier and ignores whatever follows a well-formed one.
    if (!text.isEmpty() && uuid.toString(QUuid::WithoutBraces).compare(text, Qt::CaseInsensitive) != 0)
        throw ProtobufSerializableError(message, QStringLiteral("uuid"), text);
    return uuid;
}

URL toProto(const QUrl &url)
{
    URL message;
    if (url.isEmpty())
        return message;
    // path() decodes, so a file name such as `take #1.png` is stored with its `#` as it stands. A
    // relative address with a query, such as `a.png?x=1`, is stored encoded as a string instead,
    // because the path alone would lose the query.
    if (url.isRelative() && url.authority().isEmpty() && !url.hasQuery() && !url.hasFragment())
        message.set_relative_path(toProtoText(url.path()));
    else
        message.set_absolute_string(url.toEncoded().toStdString());
    return message;
}

QUrl fromProto(const URL &message)
{
    QUrl url;
    switch (message.storage_case()) {
    case URL::kAbsoluteString: {
        const QString text = fromProtoText(message.absolute_string());
        // Strict mode refuses what the tolerant one would repair, such as a bare space. An empty
        // string that was set explicitly is invalid too, unlike an address that was never written.
        url.setUrl(text, QUrl::StrictMode);
        if (!url.isValid())
            throw ProtobufSerializableError(message, QStringLiteral("absoluteString"), text);
        break;
    }
    case URL::kRelativePath:
        url.setPath(fromProtoText(message.relative_path()));
        break;
    case URL::STORAGE_NOT_SET:
        break;
    }
    return url;
}

Graphics_Color toProto(const QColor &color)
{
    const QColor rgb = color.toRgb();
    Graphics_Color message;
    message.set_red(rgb.redF());
    message.set_green(rgb.greenF());
    message.set_blue(rgb.blueF());
    message.set_alpha(rgb.alphaF());
    return message;
}

QColor fromProto(const Graphics_Color &message)
{
    // Separate statements fix the order of the checks: with several bad components, the error
    // names the first of red, green, blue and alpha.
    const float red = colorComponent(message, "red", message.red());
    const float green = colorComponent(message, "green", message.green());
    const float blue = colorComponent(message, "blue", message.blue());
    return QColor::fromRgbF(red, green, blue, colorComponent(message, "alpha", message.alpha()));
}

Graphics_Point toProto(const QPointF &point)
{
    Graphics_Point message;
    message.set_x(point.x());
    message.set_y(point.y());
    return message;
}

QPointF fromProto(const Graphics_Point &message)
{
    return {finite(message, "x", message.x()), finite(message, "y", message.y())};
}

Graphics_Size toProto(const QSizeF &size)
{
    Graphics_Size message;
    message.set_width(size.width());
    message.set_height(size.height());
    return message;
}

QSizeF fromProto(const Graphics_Size &message)
{
    return {finite(message, "width", message.width()), finite(message, "height", message.height())};
}

Graphics_Rect toProto(const QRectF &rect)
{
    Graphics_Rect message;
    *message.mutable_origin() = toProto(rect.topLeft());
    *message.mutable_size() = toProto(rect.size());
    return message;
}

QRectF fromProto(const Graphics_Rect &message)
{
    return {fromProto(message.origin()), fromProto(message.size())};
}

google::protobuf::Timestamp toProto(const QDateTime &dateTime)
{
    using namespace std::chrono;
    const milliseconds sinceEpoch(dateTime.toMSecsSinceEpoch());
    // Rounds down, not towards zero, so that the remainder is never negative: -1 ms becomes -1 s
    // and 999,000,000 ns. Truncation would give 0 s and -1,000,000 ns, which the reader refuses.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);

    google::protobuf::Timestamp message;
    message.set_seconds(wholeSeconds.count());
    message.set_nanos(static_cast<int>(nanoseconds(sinceEpoch - wholeSeconds).count()));
    return message;
}

QDateTime fromProto(const google::protobuf::Timestamp &message)
{
    // A timestamp is defined for the years 1 to 9999.
    constexpr qint64 firstSecond = -62'135'596'800;
    constexpr qint64 lastSecond = 253'402'300'799;
    // Checked before the multiplication by 1000 below, which a huge count would overflow.
    if (message.seconds() < firstSecond || message.seconds() > lastSecond)
        throw ProtobufSerializableError(message, QStringLiteral("seconds"), qint64(message.seconds()));
    if (message.nanos() < 0 || message.nanos() >= std::nano::den)
        throw ProtobufSerializableError(message, QStringLiteral("nanos"), message.nanos());

    // Digits below the millisecond are cut off: 1 s and 1,999,999 ns give 1001 ms. The sum also
    // holds before 1970, where -1 s and 999,000,000 ns give -1 ms.
    return QDateTime::fromMSecsSinceEpoch(message.seconds() * 1000 + message.nanos() / 1'000'000, QTimeZone::utc());
}

} // namespace qz::wire
