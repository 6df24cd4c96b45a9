#pragma once

#include <figura/media/QZMediaAudioOutput.h>
#include <platform/ListChange.h>

#include <QList>
#include <QObject>

#include <optional>

namespace qz {

template<typename List>
struct ListEdit;

using QZMediaAudioOutputPtr = std::shared_ptr<QZMediaAudioOutput>;
using QZMediaAudioOutputs = QList<QZMediaAudioOutputPtr>;

/// One source channel of a media fill, with its mix settings and its routing. No change registers undo.
class FIGURA_EXPORT QZMediaAudioChannel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint64 index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setMuted NOTIFY isMutedChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isNormalized READ isNormalized WRITE setNormalized NOTIFY isNormalizedChanged)
    Q_PROPERTY(bool isSoloEnabled READ isSoloEnabled WRITE setSoloEnabled NOTIFY isSoloEnabledChanged)
    Q_PROPERTY(
        qz::QZMediaAudioOutputs audioOutputs READ audioOutputs WRITE setAllAudioOutputs NOTIFY audioOutputsChanged)

public:
    /// Unrouted, unmuted, at 0 dB and named after its number.
    explicit QZMediaAudioChannel(quint64 channelIndex);
    QZMediaAudioChannel(quint64 channelIndex, const QZMediaAudioOutputs &audioOutputs, bool isMuted, double volume,
                        bool isNormalized, const QString &name);

    /// Name and solo are not stored.
    static std::shared_ptr<QZMediaAudioChannel> fromProtoData(const wire::Media_Audio_Channel &message);
    wire::Media_Audio_Channel protoData() const;

    /// The copy has routing entries of its own.
    std::shared_ptr<QZMediaAudioChannel> copy() const;

    /// Counted from 0.
    quint64 index() const { return m_index; }
    void setIndex(quint64 index);

    bool isMuted() const { return m_isMuted; }
    void setMuted(bool muted);

    double volume() const { return m_volume; }
    void setVolume(double decibels);

    bool isNormalized() const { return m_isNormalized; }
    void setNormalized(bool normalized);

    bool isSoloEnabled() const { return m_isSoloEnabled; }
    void setSoloEnabled(bool enabled);

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }

    /// An edit that names no position, or one outside the list, does nothing. The positions of an insertion are those
    /// in the resulting list. A replacement stops when its positions or its entries run out.
    QZMediaAudioOutputs audioOutputs() const { return m_audioOutputs; }
    void appendAudioOutput(const QZMediaAudioOutputPtr &output);
    void insertAudioOutput(const QZMediaAudioOutputPtr &output, int index);
    void insertAudioOutputs(const QZMediaAudioOutputs &outputs, const QList<int> &indexes);
    void insertAudioOutputsAtIndex(const QZMediaAudioOutputs &outputs, int index);
    void removeAudioOutput(int index);
    void removeAudioOutputs(const QList<int> &indexes);
    void replaceAudioOutput(int index, const QZMediaAudioOutputPtr &output);
    void replaceAudioOutputs(const QList<int> &indexes, const QZMediaAudioOutputs &outputs);
    void removeAllAudioOutputs();
    void setAllAudioOutputs(const QZMediaAudioOutputs &outputs);

Q_SIGNALS:
    void indexChanged();
    void isMutedChanged();
    void volumeChanged();
    void isNormalizedChanged();
    void isSoloEnabledChanged();
    void audioOutputsAboutToChange(const qz::ListChange &change);
    void audioOutputsChanged(const qz::ListChange &change);

private:
    using Edit = ListEdit<QZMediaAudioOutputs>;

    void apply(const std::optional<Edit> &edit);

    quint64 m_index;
    bool m_isMuted;
    double m_volume;
    bool m_isNormalized;
    bool m_isSoloEnabled = false;
    QZMediaAudioOutputs m_audioOutputs;
    QString m_displayName;
};

using QZMediaAudioChannelPtr = std::shared_ptr<QZMediaAudioChannel>;
using QZMediaAudioChannels = QList<QZMediaAudioChannelPtr>;

} // namespace qz
