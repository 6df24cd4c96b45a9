/*
 * Moves the description of an audio device between its object and its message, field by field, and
 * duplicates it.
 */
#include <figura/media/MessageCases.h>
#include <figura/media/QZAudioInputDevice.h>
#include <outside/wireform/media.pb.h>

namespace qz {

QZAudioInputDevice::QZAudioInputDevice(const QString &name, const QString &uniqueID, const QString &modelID,
                                       quint64 channelCount)
    : m_name(name)
    , m_uniqueID(uniqueID)
    , m_modelID(modelID)
    , m_channelCount(channelCount)
{}

std::shared_ptr<QZAudioInputDevice> QZAudioInputDevice::fromProtoData(const wire::Media_AudioDevice &message)
{
    return std::make_shared<QZAudioInputDevice>(wire::fromProtoText(message.name()),
                                                wire::fromProtoText(message.unique_id()),
                                                wire::fromProtoText(message.model_id()), message.channel_count());
}

wire::Media_AudioDevice QZAudioInputDevice::protoData() const
{
    wire::Media_AudioDevice message;
    message.set_name(wire::toProtoText(m_name));
    message.set_unique_id(wire::toProtoText(m_uniqueID));
    message.set_model_id(wire::toProtoText(m_modelID));
    // The field is narrower than the property: a count of 4294967298 would wrap to 2, so it is
    // written as 4294967295 instead and does not survive a round trip.
    message.set_channel_count(saturatedTo32Bits(m_channelCount));
    return message;
}

std::shared_ptr<QZAudioInputDevice> QZAudioInputDevice::copy() const
{
    // Every member is a value, so the implicit copy constructor gives a device that is independent
    // of this one.
    return std::make_shared<QZAudioInputDevice>(*this);
}

} // namespace qz
