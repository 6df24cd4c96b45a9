/*
 * Holds the volume, the routing mode and the channel list of a media fill, and converts them to
 * and from the wire message. Edits of the channel list are first worked out as an optional Edit,
 * then carried out by apply(), which puts the assignment between two signals. Volume and routing
 * mode have plain setters, of which only the volume's registers undo. Loading bypasses these paths
 * and fills the members directly.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/ListEdit.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZMediaFillAudioProperties.h>
#include <outside/wireform/media.pb.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText volume{figuraBundle, "UNDO_CHANGE_AUDIO_VOLUME"};
} // namespace undoNames

} // namespace

std::shared_ptr<QZMediaFillAudioProperties>
QZMediaFillAudioProperties::fromProtoData(const wire::Media_AudioProperties &message)
{
    auto properties = std::make_shared<QZMediaFillAudioProperties>();
    properties->m_volume = readFinite(message, "volume", message.volume());
    properties->m_isCustomMapping = message.is_custom_mapping();
    // Channels keep the order of the message, and protoData() writes them in list order, so
    // positions survive a round trip.
    for (const auto &channel : message.channels())
        properties->m_audioChannels.append(QZMediaAudioChannel::fromProtoData(channel));
    return properties;
}

wire::Media_AudioProperties QZMediaFillAudioProperties::protoData() const
{
    wire::Media_AudioProperties message;
    message.set_volume(m_volume);
    message.set_is_custom_mapping(m_isCustomMapping);
    // Each pointer is dereferenced unchecked here and in copyProperties(), so the list must not
    // hold a null channel.
    for (const QZMediaAudioChannelPtr &channel : m_audioChannels)
        *message.add_channels() = channel->protoData();
    return message;
}

std::shared_ptr<QZMediaFillAudioProperties> QZMediaFillAudioProperties::copy() const
{
    auto copy = std::make_shared<QZMediaFillAudioProperties>();
    copy->copyProperties(*this);
    return copy;
}

void QZMediaFillAudioProperties::copyProperties(const QZMediaFillAudioProperties &other)
{
    // The channels are cloned before anything is set, so later edits to a channel of either object
    // do not reach the other.
    QZMediaAudioChannels channels;
    for (const QZMediaAudioChannelPtr &channel : other.m_audioChannels)
        channels.append(channel->copy());

    const UndoDisabler disabler(undoManager());
    setVolume(other.volume());
    setAllAudioChannels(channels);
    // Set last, so a listener to the mode finds the new channels already in place.
    setCustomMapping(other.isCustomMapping());
}

void QZMediaFillAudioProperties::setCustomMapping(bool custom)
{
    m_isCustomMapping = custom;
    Q_EMIT isCustomMappingChanged();
}

void QZMediaFillAudioProperties::setVolume(double volume)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(volume))
        return;
    // The exchange runs before the call, so the step receives the old volume while the member
    // holds the new one.
    recordUndo(this, &QZMediaFillAudioProperties::setVolume, std::exchange(m_volume, volume), undoNames::volume);
    Q_EMIT volumeChanged();
}

void QZMediaFillAudioProperties::insertAudioChannel(const QZMediaAudioChannelPtr &channel, int index)
{
    insertAudioChannels({channel}, {index});
}

void QZMediaFillAudioProperties::insertAudioChannels(const QZMediaAudioChannels &channels, const QList<int> &indexes)
{
    apply(Edit::insertion(m_audioChannels, channels, indexes));
}

void QZMediaFillAudioProperties::removeAudioChannel(int index)
{
    removeAudioChannels({index});
}

void QZMediaFillAudioProperties::removeAudioChannels(const QList<int> &indexes)
{
    apply(Edit::removal(m_audioChannels, indexes));
}

void QZMediaFillAudioProperties::replaceAudioChannel(int index, const QZMediaAudioChannelPtr &channel)
{
    replaceAudioChannels({index}, {channel});
}

void QZMediaFillAudioProperties::replaceAudioChannels(const QList<int> &indexes, const QZMediaAudioChannels &channels)
{
    apply(Edit::replacement(m_audioChannels, channels, indexes));
}

void QZMediaFillAudioProperties::removeAllAudioChannels()
{
    setAllAudioChannels({});
}

// Unlike the other edits, this one is built without the current list, since nothing of it is kept.
void QZMediaFillAudioProperties::setAllAudioChannels(const QZMediaAudioChannels &channels)
{
    apply(Edit::setting(channels));
}

// The one place where the list changes after loading. An empty edit returns before either signal,
// so listeners never get a first signal without the second.
void QZMediaFillAudioProperties::apply(const std::optional<Edit> &edit)
{
    if (!edit)
        return;
    // Sent while audioChannels() still returns the old list. The result is already computed, so a
    // listener must not edit the list here: the assignment below would overwrite that edit.
    Q_EMIT audioChannelsAboutToChange(edit->change);
    m_audioChannels = edit->result;
    Q_EMIT audioChannelsChanged(edit->change);
}

} // namespace qz
