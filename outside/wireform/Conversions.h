#pragma once

#include <outside/wireform/Export.h>
#include <outside/wireform/Forward.h>

#include <QColor>
#include <QDateTime>
#include <QRectF>
#include <QUrl>
#include <QUuid>

#include <string>
#include <string_view>

/// Qt's value types to and from their messages. `fromProto()` gives back what `toProto()` was given, reads a message
/// that was never written as the empty value, and throws ProtobufSerializableError for malformed or non-finite input.
namespace qz::wire {

/// A message's text, every character kept. QString::fromUtf8() and fromStdString() take a byte-order mark at the start
/// for a mark of the encoding and drop it, where in a message it is a character like any other.
WIREFORM_EXPORT QString fromProtoText(std::string_view text);
/// `text` as a message holds it, with no mark added.
WIREFORM_EXPORT std::string toProtoText(QStringView text);

WIREFORM_EXPORT UUID toProto(const QUuid &uuid);
WIREFORM_EXPORT QUuid fromProto(const UUID &message);

/// An address that is nothing but a relative path is stored as that path, any other as an absolute string.
WIREFORM_EXPORT URL toProto(const QUrl &url);
WIREFORM_EXPORT QUrl fromProto(const URL &message);

/// A colour is stored as sRGB, whatever its model. The empty value is transparent black.
WIREFORM_EXPORT Graphics_Color toProto(const QColor &color);
WIREFORM_EXPORT QColor fromProto(const Graphics_Color &message);

WIREFORM_EXPORT Graphics_Point toProto(const QPointF &point);
WIREFORM_EXPORT QPointF fromProto(const Graphics_Point &message);

WIREFORM_EXPORT Graphics_Size toProto(const QSizeF &size);
WIREFORM_EXPORT QSizeF fromProto(const Graphics_Size &message);

/// A negative width or height is kept.
WIREFORM_EXPORT Graphics_Rect toProto(const QRectF &rect);
WIREFORM_EXPORT QRectF fromProto(const Graphics_Rect &message);

/// The instant is kept to the millisecond, and read back in UTC. The empty value is the Unix epoch.
WIREFORM_EXPORT google::protobuf::Timestamp toProto(const QDateTime &dateTime);
WIREFORM_EXPORT QDateTime fromProto(const google::protobuf::Timestamp &message);

} // namespace qz::wire
