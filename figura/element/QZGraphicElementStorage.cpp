// How a QZGraphicElement is stored, copied and carried on the clipboard.

#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/media/MessageCases.h>
#include <figura/path/OutlineGeometry.h>
#include <figura/path/QZGraphicPath.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>

#include <QMimeData>

#include <cmath>
#include <cstdio>
#include <limits>

namespace qz {
namespace {

/// Refuses an outline with a point or handle that lies beyond the largest double on the canvas.
void checkReach(const wire::Graphics_Path &message, const QRectF &frame)
{
    // The mapped position is tested, not the stored number: a coordinate of 1e200 is finite, yet
    // in a frame 1e200 wide it lands at infinity.
    for (const wire::Graphics_Path_BezierPoint &point : message.points()) {
        // The handles are held to the same limit as the point itself. A refusal quotes the stored
        // coordinate, since the mapped one is no longer a usable number.
        for (const wire::Graphics_Point *place : {&point.point(), &point.q0(), &point.q1()}) {
            const QPointF onCanvas = fromUnit(wire::fromProto(*place), frame);
            if (!std::isfinite(onCanvas.x()))
                throw ProtobufSerializableError(*place, QStringLiteral("x"), place->x());
            if (!std::isfinite(onCanvas.y()))
                throw ProtobufSerializableError(*place, QStringLiteral("y"), place->y());
        }
    }
}

/// `value` as read for `property` of the element. A refusal names the element by its type alone: with its outline, the
/// message may run to megabytes of text.
double readFinite(const wire::Graphics_Element &message, const char *property, double value,
                  std::source_location location = std::source_location::current())
{
    if (!std::isfinite(value)) {
        throw ProtobufSerializableError(wire::fromProtoText(message.GetTypeName()), QString::fromLatin1(property),
                                        value, location);
    }
    return value;
}

} // namespace

// Writes the members directly instead of through the setters copyProperties() uses. They are
// assigned one after another, so an exception leaves those before it already replaced.
void QZGraphicElement::read(const wire::Graphics_Element &message)
{
    m_uuid = wire::fromProto(message.uuid());
    m_name = wire::fromProtoText(message.name());
    m_bounds = readReachableRect(message.bounds());
    m_rotation = readFinite(message, "rotation", message.rotation());
    m_opacity = readFinite(message, "opacity", message.opacity());
    m_locked = message.locked();
    m_cachedIsAspectRatioLocked = message.aspect_ratio_locked();
    m_path = QZGraphicPath::fromProtoData(message.path());
    m_fill = QZGraphicFill::fromProtoData(message.fill());
    m_stroke = QZGraphicStroke::fromProtoData(message.stroke());
    m_shadow = QZGraphicShadow::fromProtoData(message.shadow());
    m_feather = QZGraphicFeather::fromProtoData(message.feather());
    // Needs m_bounds, so it must follow the reading of the frame. It walks the message rather than
    // m_path because a refusal has to quote the wire point at fault.
    checkReach(message.path(), m_bounds);
}

// The five parts are dereferenced unchecked, so path, fill, stroke, shadow and feather must be set
// by the time an element is stored.
wire::Graphics_Element QZGraphicElement::protoData() const
{
    wire::Graphics_Element message;
    *message.mutable_uuid() = wire::toProto(uuid());
    message.set_name(wire::toProtoText(name()));
    *message.mutable_bounds() = wire::toProto(bounds());
    message.set_rotation(rotation());
    message.set_opacity(opacity());
    message.set_locked(locked());
    message.set_aspect_ratio_locked(m_cachedIsAspectRatioLocked);
    *message.mutable_path() = m_path->protoData();
    *message.mutable_fill() = m_fill->protoData();
    *message.mutable_stroke() = m_stroke->protoData();
    *message.mutable_shadow() = m_shadow->protoData();
    *message.mutable_feather() = m_feather->protoData();
    return message;
}

// The outline is handed over at creation because copyProperties() passes on neither the path nor
// the uuid.
std::shared_ptr<EaselElement> QZGraphicElement::copy() const
{
    const auto duplicate = create(m_path->copy(), bounds(), owner());
    duplicate->copyProperties(*this);
    return duplicate;
}

void QZGraphicElement::copyProperties(const QZGraphicElement &fromElement)
{
    // The owner comes first, since the undo manager to be silenced is asked for on the next line
    // and belongs to the owner's document.
    setOwner(fromElement.owner());
    // Held under a name so that it lasts to the end of the function; a temporary would be gone
    // before the first setter ran.
    const UndoDisabler disabler(undoManager());
    setName(fromElement.name());
    setBounds(fromElement.bounds());
    setLocked(fromElement.locked());
    setRotation(fromElement.rotation());
    setOpacity(fromElement.opacity());
    // Only now, or the changes of frame and rotation would carry the copied media off.
    setFill(fromElement.fill()->copy());
    // The parts are duplicated like the fill: were they shared, an edit of one element would show
    // in the other.
    setStroke(fromElement.stroke()->copy());
    setShadow(fromElement.shadow()->copy());
    setFeather(fromElement.feather()->copy());
}

// Writing, fetching and decoding all compare against this one string, so changing it makes data
// already on a clipboard unrecognisable.
QString QZGraphicElement::pasteboardType()
{
    return QStringLiteral("org.qzframeworks.pasteboardType.graphicElement");
}

// Gives nothing for a foreign type and also when encoding fails, as protobuf does for messages
// beyond 2 GB.
std::optional<QByteArray> QZGraphicElement::pasteboardPropertyList(const QString &type) const
{
    if (type != pasteboardType())
        return std::nullopt;
    std::string bytes;
    if (!protoData().SerializeToString(&bytes)) {
        std::puts("The element is too large to be encoded.");
        return std::nullopt;
    }
    return QByteArray::fromStdString(bytes);
}

// The result is not null even when encoding failed; it then simply lacks the format, and
// payloadOf() answers with an invalid variant.
std::unique_ptr<QMimeData> QZGraphicElement::mimeData() const
{
    auto data = std::make_unique<QMimeData>();
    if (const std::optional<QByteArray> bytes = pasteboardPropertyList(pasteboardType()))
        data->setData(pasteboardType(), *bytes);
    return data;
}

QVariant QZGraphicElement::payloadOf(const QMimeData *data)
{
    // A clipboard whose owner has gone may still list the format, and then delivers no bytes.
    const QByteArray bytes = data ? data->data(pasteboardType()) : QByteArray();
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

// `read` is called before this returns, with a message that dies at the end of the call, so it
// must not keep a reference to it. An invalid variant from payloadOf() fails the type test and is
// dropped silently. Exceptions other than ProtobufSerializableError pass through to the caller.
void QZGraphicElement::decode(const QVariant &propertyList, const QString &type,
                              const std::function<void(const wire::Graphics_Element &)> &read)
{
    if (type != pasteboardType() || propertyList.typeId() != QMetaType::QByteArray)
        return;
    const QByteArray bytes = propertyList.toByteArray();
    wire::Graphics_Element message;
    // The size is compared first because the parser takes an int: 3,000,000,000 bytes would be
    // narrowed to a negative length.
    if (bytes.size() > std::numeric_limits<int>::max() || !message.ParseFromArray(bytes.data(), int(bytes.size()))) {
        std::puts("The pasted data is not an encoded element.");
        return;
    }
    try {
        read(message);
    } catch (const ProtobufSerializableError &error) {
        // The description quotes the payload, whose line breaks must not start lines of the log.
        std::puts(QByteArray(error.what()).simplified().constData());
    }
}

} // namespace qz
