/*
 * Keeps the settings of one audio channel and its ordered list of outputs. Each change to the
 * list, whether of one output, several or all, becomes an Edit and goes through apply(), which
 * alone replaces the list after construction. A setting that is stored is announced by its signal
 * even if it equals the old one. The message carries neither the name nor the solo state.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/ListEdit.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZMediaAudioChannel.h>
#include <outside/wireform/media.pb.h>

#include <numeric>

namespace qz {

namespace {

QString defaultName(quint64 index)
{
    // Indexes count from zero and names from one, so index 0 is shown as 1.
    return figuraBundle().text("QZ_AUDIO_CHANNEL").arg(index + 1);
}

} // namespace

// The volume is in decibels, so the 0 here means unchanged gain, not silence.
QZMediaAudioChannel::QZMediaAudioChannel(quint64 channelIndex)
    : QZMediaAudioChannel(channelIndex, {}, false, 0, false, defaultName(channelIndex))
{}

QZMediaAudioChannel::QZMediaAudioChannel(quint64 channelIndex, const QZMediaAudioOutputs &audioOutputs, bool isMuted,
                                         double volume, bool isNormalized, const QString &name)
    : m_index(channelIndex)
    , m_isMuted(isMuted)
    , m_volume(volume)
    , m_isNormalized(isNormalized)
    , m_audioOutputs(audioOutputs)
    , m_displayName(name)
{}

std::shared_ptr<QZMediaAudioChannel> QZMediaAudioChannel::fromProtoData(const wire::Media_Audio_Channel &message)
{
    QZMediaAudioOutputs outputs;
    for (const auto &output : message.outputs())
        outputs.append(QZMediaAudioOutput::fromProtoData(output));
    // The name is made anew from the index, so one given to the constructor is not kept over a
    // round trip. A volume of NaN or infinity throws.
    return std::make_shared<QZMediaAudioChannel>(message.index(), outputs, message.is_muted(),
                                                 readFinite(message, "volume", message.volume()),
                                                 message.is_normalized(), defaultName(message.index()));
}

wire::Media_Audio_Channel QZMediaAudioChannel::protoData() const
{
    wire::Media_Audio_Channel message;
    message.set_index(saturatedTo32Bits(m_index));
    message.set_is_muted(m_isMuted);
    message.set_volume(m_volume);
    message.set_is_normalized(m_isNormalized);
    // Each output is dereferenced, here and in copy(), so the list must hold no null pointers.
    for (const QZMediaAudioOutputPtr &output : m_audioOutputs)
        *message.add_outputs() = output->protoData();
    return message;
}

std::shared_ptr<QZMediaAudioChannel> QZMediaAudioChannel::copy() const
{
    QZMediaAudioOutputs outputs;
    for (const QZMediaAudioOutputPtr &output : m_audioOutputs)
        outputs.append(std::make_shared<QZMediaAudioOutput>(*output));
    auto copy =
        std::make_shared<QZMediaAudioChannel>(m_index, outputs, m_isMuted, m_volume, m_isNormalized, m_displayName);
    // The constructor takes no solo state, so it is carried over by hand; a further member that
    // the constructor does not take needs the same.
    copy->m_isSoloEnabled = m_isSoloEnabled;
    return copy;
}

void QZMediaAudioChannel::setIndex(quint64 index)
{
    // The display name stays as it is, even where it was made from the old index.
    m_index = index;
    Q_EMIT indexChanged();
}

void QZMediaAudioChannel::setMuted(bool muted)
{
    m_isMuted = muted;
    Q_EMIT isMutedChanged();
}

void QZMediaAudioChannel::setVolume(double decibels)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(decibels))
        return;
    m_volume = decibels;
    Q_EMIT volumeChanged();
}

void QZMediaAudioChannel::setNormalized(bool normalized)
{
    m_isNormalized = normalized;
    Q_EMIT isNormalizedChanged();
}

void QZMediaAudioChannel::setSoloEnabled(bool enabled)
{
    m_isSoloEnabled = enabled;
    Q_EMIT isSoloEnabledChanged();
}

void QZMediaAudioChannel::appendAudioOutput(const QZMediaAudioOutputPtr &output)
{
    insertAudioOutput(output, int(m_audioOutputs.size()));
}

void QZMediaAudioChannel::insertAudioOutputsAtIndex(const QZMediaAudioOutputs &outputs, int index)
{
    // The outputs get consecutive places: three of them at index 2 go to 2, 3 and 4.
    QList<int> indexes(outputs.size());
    std::iota(indexes.begin(), indexes.end(), index);
    insertAudioOutputs(outputs, indexes);
}

void QZMediaAudioChannel::insertAudioOutput(const QZMediaAudioOutputPtr &output, int index)
{
    insertAudioOutputs({output}, {index});
}

void QZMediaAudioChannel::insertAudioOutputs(const QZMediaAudioOutputs &outputs, const QList<int> &indexes)
{
    apply(Edit::insertion(m_audioOutputs, outputs, indexes));
}

void QZMediaAudioChannel::removeAudioOutput(int index)
{
    removeAudioOutputs({index});
}

void QZMediaAudioChannel::removeAudioOutputs(const QList<int> &indexes)
{
    apply(Edit::removal(m_audioOutputs, indexes));
}

void QZMediaAudioChannel::replaceAudioOutput(int index, const QZMediaAudioOutputPtr &output)
{
    replaceAudioOutputs({index}, {output});
}

void QZMediaAudioChannel::replaceAudioOutputs(const QList<int> &indexes, const QZMediaAudioOutputs &outputs)
{
    // Edit takes the outputs before the indexes, the other way round from this method.
    apply(Edit::replacement(m_audioOutputs, outputs, indexes));
}

void QZMediaAudioChannel::removeAllAudioOutputs()
{
    // Clearing is setting an empty list, so it reaches apply() as the other edits do.
    setAllAudioOutputs({});
}

void QZMediaAudioChannel::setAllAudioOutputs(const QZMediaAudioOutputs &outputs)
{
    apply(Edit::setting(outputs));
}

void QZMediaAudioChannel::apply(const std::optional<Edit> &edit)
{
    // Without an edit the list stays untouched and neither signal goes out.
    if (!edit)
        return;
    // The list still holds the old outputs during this signal and the new ones during the second,
    // so a listener that needs an output about to go must read it now.
    Q_EMIT audioOutputsAboutToChange(edit->change);
    // The result was worked out before the first signal, so a listener must not edit the list in
    // answer to that one: this assignment would replace its edit.
    m_audioOutputs = edit->result;
    Q_EMIT audioOutputsChanged(edit->change);
}

} // namespace qz
