/*
 * Holds the video and audio capture devices of a live-video fill, either of which may be missing,
 * and converts them to and from their wire message. The constructor and the video setter make this
 * object the undo source of its video device, while the setters also record the replaced device
 * for undo. Copying goes through the setters with undo disabled.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/QZMediaFillLiveVideoProperties.h>
#include <outside/wireform/media.pb.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText videoInputDevice{figuraBundle, "UNDO_SET_VIDEO_DEVICE"};
constexpr LocalizedText audioInputDevice{figuraBundle, "UNDO_SET_AUDIO_DEVICE"};
} // namespace undoNames

} // namespace

QZMediaFillLiveVideoProperties::QZMediaFillLiveVideoProperties(std::shared_ptr<QZVideoInputDevice> videoInputDevice,
                                                               std::shared_ptr<QZAudioInputDevice> audioInputDevice)
    : m_videoInputDevice(std::move(videoInputDevice))
    , m_audioInputDevice(std::move(audioInputDevice))
{
    if (m_videoInputDevice)
        m_videoInputDevice->setUndoSource(this);
}

std::shared_ptr<QZMediaFillLiveVideoProperties>
QZMediaFillLiveVideoProperties::fromProtoData(const wire::Media_LiveVideoProperties &message)
{
    // A device missing from the message becomes null, not a default device. protoData() keeps to
    // the same rule by leaving the field of a null device unset.
    return std::make_shared<QZMediaFillLiveVideoProperties>(
        message.has_video_device() ? QZVideoInputDevice::fromProtoData(message.video_device()) : nullptr,
        message.has_audio_device() ? QZAudioInputDevice::fromProtoData(message.audio_device()) : nullptr);
}

wire::Media_LiveVideoProperties QZMediaFillLiveVideoProperties::protoData() const
{
    wire::Media_LiveVideoProperties message;
    if (m_videoInputDevice)
        *message.mutable_video_device() = m_videoInputDevice->protoData();
    if (m_audioInputDevice)
        *message.mutable_audio_device() = m_audioInputDevice->protoData();
    return message;
}

std::shared_ptr<QZMediaFillLiveVideoProperties> QZMediaFillLiveVideoProperties::copy() const
{
    auto copy = std::make_shared<QZMediaFillLiveVideoProperties>();
    copy->copyProperties(*this);
    return copy;
}

void QZMediaFillLiveVideoProperties::copyProperties(const QZMediaFillLiveVideoProperties &other)
{
    const UndoDisabler disabler(undoManager());
    // Devices are copied, not shared, because the setter makes this object the undo source of what
    // it is given and would otherwise take over the device of the other object.
    setVideoInputDevice(other.m_videoInputDevice ? other.m_videoInputDevice->copy() : nullptr);
    setAudioInputDevice(other.m_audioInputDevice ? other.m_audioInputDevice->copy() : nullptr);
}

void QZMediaFillLiveVideoProperties::setVideoInputDevice(std::shared_ptr<QZVideoInputDevice> device)
{
    // The old device is released before the new one is attached. If both are the same device, the
    // reverse order would leave it without an undo source.
    if (m_videoInputDevice)
        m_videoInputDevice->setUndoSource(nullptr);
    if (device)
        device->setUndoSource(this);
    // Undo comes back through this setter, so the restored device is attached again and the
    // replaced one released.
    recordUndo(this, &QZMediaFillLiveVideoProperties::setVideoInputDevice, std::exchange(m_videoInputDevice, device),
               undoNames::videoInputDevice);
    Q_EMIT videoInputDeviceChanged();
}

void QZMediaFillLiveVideoProperties::setAudioInputDevice(std::shared_ptr<QZAudioInputDevice> device)
{
    recordUndo(this, &QZMediaFillLiveVideoProperties::setAudioInputDevice, std::exchange(m_audioInputDevice, device),
               undoNames::audioInputDevice);
    Q_EMIT audioInputDeviceChanged();
}

} // namespace qz
