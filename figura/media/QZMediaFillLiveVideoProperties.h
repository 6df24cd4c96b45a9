#pragma once

#include <figura/media/QZAudioInputDevice.h>
#include <figura/media/QZMediaFillProperties.h>
#include <figura/media/QZVideoInputDevice.h>

namespace qz {

/// The capture devices that a live-video fill shows and hears. It is the undo source of its video device.
class FIGURA_EXPORT QZMediaFillLiveVideoProperties : public QObject,
                                                     public QZMediaFillProperties,
                                                     public QZVideoInputDeviceUndoSource
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<qz::QZVideoInputDevice> videoInputDevice READ videoInputDevice WRITE setVideoInputDevice
                   NOTIFY videoInputDeviceChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZAudioInputDevice> audioInputDevice READ audioInputDevice WRITE setAudioInputDevice
                   NOTIFY audioInputDeviceChanged)

public:
    explicit QZMediaFillLiveVideoProperties(std::shared_ptr<QZVideoInputDevice> videoInputDevice = {},
                                            std::shared_ptr<QZAudioInputDevice> audioInputDevice = {});

    static std::shared_ptr<QZMediaFillLiveVideoProperties>
    fromProtoData(const wire::Media_LiveVideoProperties &message);
    wire::Media_LiveVideoProperties protoData() const;

    /// The copy has no owner, and devices of its own.
    std::shared_ptr<QZMediaFillLiveVideoProperties> copy() const;
    /// Registers no undo.
    void copyProperties(const QZMediaFillLiveVideoProperties &other);

    UndoManager *undoManager() const override { return QZMediaFillProperties::undoManager(); }

    /// Either device may be null.
    std::shared_ptr<QZVideoInputDevice> videoInputDevice() const { return m_videoInputDevice; }
    void setVideoInputDevice(std::shared_ptr<QZVideoInputDevice> device);

    std::shared_ptr<QZAudioInputDevice> audioInputDevice() const { return m_audioInputDevice; }
    void setAudioInputDevice(std::shared_ptr<QZAudioInputDevice> device);

Q_SIGNALS:
    void videoInputDeviceChanged();
    void audioInputDeviceChanged();

private:
    std::shared_ptr<QZVideoInputDevice> m_videoInputDevice;
    std::shared_ptr<QZAudioInputDevice> m_audioInputDevice;
};

} // namespace qz
