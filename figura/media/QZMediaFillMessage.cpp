/*
 * Writes a media fill to its wire message and reads it back. The type of the fill selects which
 * property objects are written, and on reading the member set in the message selects the type and
 * the objects to create. The address travels either as a relative path or as a whole URL. A
 * relative path that has been read waits in m_pendingPath, and protoData() writes it out again
 * while the fill has no URL.
 */
#include <figura/media/QZMediaFill.h>
#include <outside/sundry/RelativeUrl.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/media.pb.h>

namespace qz {

namespace {

// Undoes emptyIfNone(). The two meet in the empty string, so a text that is present but empty
// comes back as none.
std::optional<QString> noneIfEmpty(const std::string &text)
{
    return text.empty() ? std::nullopt : std::optional(wire::fromProtoText(text));
}

std::string emptyIfNone(const std::optional<QString> &text)
{
    return wire::toProtoText(text.value_or(QString()));
}

// A missing property object is written as a default one, so the message carries the full set of
// parts for its type and the fill need not create the object just to be saved.
template<typename Properties>
void writePart(auto *part, const std::shared_ptr<Properties> &properties)
{
    *part = properties ? properties->protoData() : Properties().protoData();
}

// Puts a new object in place of the old one instead of updating it. Anyone still holding the old
// pointer keeps the old settings.
template<typename Properties>
void readPart(std::shared_ptr<Properties> &properties, const auto &part)
{
    properties = Properties::fromProtoData(part);
}

} // namespace

wire::Media QZMediaFill::protoData()
{
    wire::Media message;
    *message.mutable_uuid() = wire::toProto(m_uuid);

    if (!url().isEmpty()) {
        // Comes before m_address is read, as both the relative path and the full URL below are
        // taken from it.
        updateRelativeURLs();
        if (const auto path = relativePath(m_address.url, m_address.base))
            message.mutable_url()->set_relative_path(wire::toProtoText(*path));
        else
            *message.mutable_url() = wire::toProto(m_address.url);
    } else if (m_pendingPath) {
        // The path was read earlier but has not led to a URL yet. Writing it back keeps the
        // address when a fill is read and saved again in that state.
        message.mutable_url()->set_relative_path(wire::toProtoText(*m_pendingPath));
    }

    wire::Media_Metadata &metadata = *message.mutable_metadata();
    metadata.set_manufacture_name(emptyIfNone(manufactureName()));
    if (!manufactureURL().isEmpty())
        *metadata.mutable_manufacture_url() = wire::toProto(manufactureURL());
    metadata.set_information(emptyIfNone(information()));
    metadata.set_artist(emptyIfNone(artist()));
    metadata.set_format(wire::toProtoText(format()));

    // Property objects that do not belong to the present type are not written: an image fill that
    // still holds audio properties loses them on a round trip.
    switch (type()) {
    // No member is set, which read() takes as this same type.
    case QZMediaFillType::none:
        break;
    case QZMediaFillType::image:
        writePart(message.mutable_image()->mutable_drawing(), m_imageProperties);
        break;
    case QZMediaFillType::video:
        writePart(message.mutable_video()->mutable_drawing(), m_imageProperties);
        writePart(message.mutable_video()->mutable_audio(), m_audioProperties);
        writePart(message.mutable_video()->mutable_transport(), m_audioFileProperties);
        writePart(message.mutable_video()->mutable_video(), m_videoProperties);
        break;
    case QZMediaFillType::audio:
        writePart(message.mutable_audio()->mutable_audio(), m_audioProperties);
        writePart(message.mutable_audio()->mutable_transport(), m_audioFileProperties);
        break;
    case QZMediaFillType::liveVideo:
        writePart(message.mutable_live_video()->mutable_drawing(), m_imageProperties);
        writePart(message.mutable_live_video()->mutable_audio(), m_audioProperties);
        writePart(message.mutable_live_video()->mutable_live_video(), m_liveVideoProperties);
        break;
    case QZMediaFillType::webContent:
        writePart(message.mutable_web_content()->mutable_drawing(), m_imageProperties);
        break;
    }
    return message;
}

void QZMediaFill::read(const wire::Media &message)
{
    m_uuid = wire::fromProto(message.uuid());

    const wire::Media_Metadata &metadata = message.metadata();
    m_manufactureName = noneIfEmpty(metadata.manufacture_name());
    m_manufactureURL = wire::fromProto(metadata.manufacture_url());
    m_information = noneIfEmpty(metadata.information());
    m_artist = noneIfEmpty(metadata.artist());
    // The format is a plain string, so unlike the texts above an empty one stays empty instead of
    // becoming none.
    m_format = wire::fromProtoText(metadata.format());

    // Property objects that the type does not use are left as they were, not reset.
    switch (message.type_properties_case()) {
    // Protobuf also reports this case when the sender set a member that this schema does not know,
    // so such a fill reads as one without a type.
    case wire::Media::TYPE_PROPERTIES_NOT_SET:
        m_type = QZMediaFillType::none;
        break;
    case wire::Media::kImage:
        m_type = QZMediaFillType::image;
        readPart(m_imageProperties, message.image().drawing());
        break;
    case wire::Media::kVideo:
        m_type = QZMediaFillType::video;
        readPart(m_imageProperties, message.video().drawing());
        readPart(m_audioProperties, message.video().audio());
        readPart(m_audioFileProperties, message.video().transport());
        readPart(m_videoProperties, message.video().video());
        break;
    case wire::Media::kAudio:
        m_type = QZMediaFillType::audio;
        readPart(m_audioProperties, message.audio().audio());
        readPart(m_audioFileProperties, message.audio().transport());
        break;
    case wire::Media::kLiveVideo:
        m_type = QZMediaFillType::liveVideo;
        readPart(m_imageProperties, message.live_video().drawing());
        readPart(m_audioProperties, message.live_video().audio());
        readPart(m_liveVideoProperties, message.live_video().live_video());
        break;
    case wire::Media::kWebContent:
        m_type = QZMediaFillType::webContent;
        readPart(m_imageProperties, message.web_content().drawing());
        break;
    }

    // An unset url reads as a default message with neither form present, so has_url() is tested
    // last: it separates a fill without an address, which is accepted, from an address in neither
    // form, which throws. By then the fields above are already assigned.
    if (message.url().has_relative_path())
        m_pendingPath = wire::fromProtoText(message.url().relative_path());
    else if (message.url().has_absolute_string())
        m_address = {wire::fromProto(message.url())};
    else if (message.has_url())
        throw ProtobufSerializableError(message, QStringLiteral("storage"), QStringLiteral("nil"));

    // Runs last, once the type, its property objects and the address are in place, and is not
    // reached when the address is rejected.
    commonPostInit();
}

} // namespace qz
