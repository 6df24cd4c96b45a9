/*
 * Converts a routing entry to and from its wire message, whose signed channel index uses negative
 * values for "routed nowhere".
 */
#include <figura/media/QZMediaAudioOutput.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/media.pb.h>

namespace qz {

QZMediaAudioOutput::QZMediaAudioOutput(const QUuid &uuid, std::optional<quint32> selectedOutputChannelIndex)
    : m_uuid(uuid)
    , m_selectedOutputChannelIndex(selectedOutputChannelIndex)
{}

std::shared_ptr<QZMediaAudioOutput> QZMediaAudioOutput::fromProtoData(const wire::Media_Audio_Channel_Output &message)
{
    // Any negative index reads as unrouted, not just the -1 that protoData() writes, while 0 is a
    // real channel.
    const int index = message.channel_index();
    return std::make_shared<QZMediaAudioOutput>(wire::fromProto(message.uuid()),
                                                index >= 0 ? std::optional<quint32>(index) : std::nullopt);
}

wire::Media_Audio_Channel_Output QZMediaAudioOutput::protoData() const
{
    // The member is unsigned but the field is signed: 2147483647 is written as it is, 2147483648
    // becomes -1.
    const bool isRouted = m_selectedOutputChannelIndex && std::in_range<qint32>(*m_selectedOutputChannelIndex);
    wire::Media_Audio_Channel_Output message;
    *message.mutable_uuid() = wire::toProto(m_uuid);
    message.set_channel_index(isRouted ? qint32(*m_selectedOutputChannelIndex) : -1);
    return message;
}

} // namespace qz
