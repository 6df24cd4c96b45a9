#pragma once

#include <figura/media/QZMediaAudioChannel.h>
#include <figura/media/QZMediaFillProperties.h>

namespace qz {

/// The audio channels of a media fill, their routing mode and the overall volume. Only the volume registers undo.
class FIGURA_EXPORT QZMediaFillAudioProperties : public QObject, public QZMediaFillProperties
{
    Q_OBJECT
    Q_PROPERTY(
        qz::QZMediaAudioChannels audioChannels READ audioChannels WRITE setAllAudioChannels NOTIFY audioChannelsChanged)
    Q_PROPERTY(bool isCustomMapping READ isCustomMapping WRITE setCustomMapping NOTIFY isCustomMappingChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)

public:
    static std::shared_ptr<QZMediaFillAudioProperties> fromProtoData(const wire::Media_AudioProperties &message);
    wire::Media_AudioProperties protoData() const;

    /// The copy has no owner, and channels of its own.
    std::shared_ptr<QZMediaFillAudioProperties> copy() const;
    /// Registers no undo.
    void copyProperties(const QZMediaFillAudioProperties &other);

    /// An edit that names no position, or one outside the list, does nothing. The positions of an insertion are those
    /// in the resulting list. A replacement stops when its positions or its channels run out.
    QZMediaAudioChannels audioChannels() const { return m_audioChannels; }
    void insertAudioChannel(const QZMediaAudioChannelPtr &channel, int index);
    void insertAudioChannels(const QZMediaAudioChannels &channels, const QList<int> &indexes);
    void removeAudioChannel(int index);
    void removeAudioChannels(const QList<int> &indexes);
    void replaceAudioChannel(int index, const QZMediaAudioChannelPtr &channel);
    void replaceAudioChannels(const QList<int> &indexes, const QZMediaAudioChannels &channels);
    void removeAllAudioChannels();
    void setAllAudioChannels(const QZMediaAudioChannels &channels);

    /// True when the channels' entries are the routing, false when routing is automatic and they play no part.
    bool isCustomMapping() const { return m_isCustomMapping; }
    void setCustomMapping(bool custom);

    /// A factor, unlike a channel's volume.
    double volume() const { return m_volume; }
    void setVolume(double volume);

Q_SIGNALS:
    void audioChannelsAboutToChange(const qz::ListChange &change);
    void audioChannelsChanged(const qz::ListChange &change);
    void isCustomMappingChanged();
    void volumeChanged();

private:
    using Edit = ListEdit<QZMediaAudioChannels>;

    void apply(const std::optional<Edit> &edit);

    QZMediaAudioChannels m_audioChannels;
    bool m_isCustomMapping = false;
    double m_volume = 1;
};

} // namespace qz
