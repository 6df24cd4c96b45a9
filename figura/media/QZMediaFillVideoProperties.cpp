/*
 * Carries a video fill's frame rate, field type and thumbnail position between the wire message,
 * the setters and the undo history. Reading fills a new object's members directly, while copying
 * goes through the setters with undo switched off. An edit to the field type or thumbnail position
 * swaps in the new value, hands the previous one to recordUndo() and then emits its signal. The
 * undo manager comes from the owner, so an object without one has none to offer.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZMediaFillVideoProperties.h>
#include <outside/wireform/media.pb.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText fieldType{figuraBundle, "UNDO_CHANGE_FIELD_TYPE"};
constexpr LocalizedText thumbnailPosition{figuraBundle, "UNDO_SET_THUMBNAIL"};
} // namespace undoNames

// The one list handed to the raw value lookup and to both wire conversions. A new enumerator has
// to be entered here too.
constexpr std::array fieldTypes{QZMediaFillFieldType::type0, QZMediaFillFieldType::type1, QZMediaFillFieldType::type2,
                                QZMediaFillFieldType::type3};

} // namespace

std::optional<QZMediaFillFieldType> fieldTypeFromRawValue(int rawValue)
{
    return caseWithRawValue(fieldTypes, rawValue);
}

wire::Media_VideoProperties_FieldType protoData(QZMediaFillFieldType type)
{
    return writeCase<wire::Media_VideoProperties_FieldType>(fieldTypes, type);
}

QZMediaFillFieldType fromProtoData(wire::Media_VideoProperties_FieldType value)
{
    return readCase(fieldTypes, value, "mediaFieldType");
}

std::shared_ptr<QZMediaFillVideoProperties>
QZMediaFillVideoProperties::fromProtoData(const wire::Media_VideoProperties &message)
{
    // The members are written directly, not through the setters, so reading emits no signal and
    // touches no undo manager.
    auto properties = std::make_shared<QZMediaFillVideoProperties>();
    properties->m_frameRate = readFinite(message, "frameRate", message.frame_rate());
    properties->m_fieldType = qz::fromProtoData(message.field_type());
    properties->m_thumbnailPosition = readFinite(message, "thumbnailPosition", message.thumbnail_position());
    return properties;
}

wire::Media_VideoProperties QZMediaFillVideoProperties::protoData() const
{
    wire::Media_VideoProperties message;
    message.set_frame_rate(m_frameRate);
    message.set_field_type(qz::protoData(m_fieldType));
    message.set_thumbnail_position(m_thumbnailPosition);
    return message;
}

std::shared_ptr<QZMediaFillVideoProperties> QZMediaFillVideoProperties::copy() const
{
    auto copy = std::make_shared<QZMediaFillVideoProperties>();
    copy->copyProperties(*this);
    return copy;
}

void QZMediaFillVideoProperties::copyProperties(const QZMediaFillVideoProperties &other)
{
    // Lives until the function returns and so spans the three setters below. They still emit their
    // signals, and the thumbnail setter still tells an owner.
    const UndoDisabler disabler(undoManager());
    setFrameRate(other.frameRate());
    setFieldType(other.fieldType());
    setThumbnailPosition(other.thumbnailPosition());
}

void QZMediaFillVideoProperties::setFrameRate(double framesPerSecond)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(framesPerSecond))
        return;
    m_frameRate = framesPerSecond;
    Q_EMIT frameRateChanged();
}

void QZMediaFillVideoProperties::setFieldType(QZMediaFillFieldType type)
{
    // The exchange stores the new type and yields the old one, which goes to recordUndo() with
    // this same setter. Going from type0 to type2 leaves type2 in the member and hands over type0.
    recordUndo(this, &QZMediaFillVideoProperties::setFieldType, std::exchange(m_fieldType, type), undoNames::fieldType);
    Q_EMIT fieldTypeChanged();
}

void QZMediaFillVideoProperties::setThumbnailPosition(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    // The new position is in place before the owner is told, so an owner that reads
    // thumbnailPosition() in its callback gets the new value, ahead of those connected to the
    // signal.
    recordUndo(this, &QZMediaFillVideoProperties::setThumbnailPosition, std::exchange(m_thumbnailPosition, seconds),
               undoNames::thumbnailPosition);
    if (owner())
        owner()->thumbnailPositionDidChange();
    Q_EMIT thumbnailPositionChanged();
}

} // namespace qz
