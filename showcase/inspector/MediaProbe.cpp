#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <showcase/inspector/MediaProbe.h>
#include <showcase/inspector/TestPatterns.h>

#include <QImageReader>

namespace qz::showcase {
namespace {

constexpr QSize thumbnailSize(480, 270);
constexpr QColor blankColor(0x4a, 0x4a, 0x50);

std::optional<QZMediaFill::Metadata> probePicture(const QUrl &url)
{
    QImageReader reader(url.toLocalFile());
    QSize size = reader.size();
    if (size.isEmpty())
        return std::nullopt;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return QZMediaFill::Metadata{
        .format = QString::fromLatin1(reader.format().toUpper()), .artist = reader.text("Author"), .naturalSize = size};
}

std::optional<QZMediaFill::Metadata> probeRecording(const QUrl &url)
{
    const std::optional<RecordingFacts> facts = recordingFacts(url);
    if (!facts)
        return std::nullopt;
    QZMediaAudioChannels channels;
    for (int index = 0; index < facts->channelCount; ++index)
        channels.append(std::make_shared<QZMediaAudioChannel>(index));
    return QZMediaFill::Metadata{.format = facts->codecs.join(", "),
                                 .artist = facts->artist,
                                 .naturalSize = facts->frameSize,
                                 .audioChannels = channels,
                                 .duration = facts->duration,
                                 .frameRate = facts->frameRate};
}

} // namespace

QImage thumbnailPicture(QZMediaFill &fill)
{
    if (const auto live = fill.liveVideoProperties())
        return testPattern(live->videoInputDevice().get(), 0);
    if (const auto video = fill.videoProperties()) {
        const QSize size = MediaPictureReader::wholePixels(fill.imageProperties()->naturalSize());
        return stillFrame(fill.url(), size.scaled(thumbnailSize, Qt::KeepAspectRatio), video->thumbnailPosition());
    }
    if (fill.type() == QZMediaFillType::image) {
        // The fill's own picture is decoded for the canvas, at whatever the canvas shows; this is the thumbnail's.
        MediaPictureReader reader;
        const QSize shown = reader.pictureSize(fill.url()).scaled(thumbnailSize, Qt::KeepAspectRatio);
        return reader.readImage(fill.url(), shown.isEmpty() ? thumbnailSize : shown);
    }
    return fill.imageFromDisc();
}

std::optional<QZMediaFill::Metadata> probe(const QZMediaFill &fill)
{
    if (!fill.sourceExists())
        return std::nullopt;
    return fill.type() == QZMediaFillType::image ? probePicture(fill.url()) : probeRecording(fill.url());
}

QImage makeThumbnail(QZMediaFill &fill)
{
    if (fill.type() == QZMediaFillType::audio)
        return {};
    if (const QImage picture = thumbnailPicture(fill); !picture.isNull())
        return picture.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage blank(thumbnailSize, QImage::Format_RGB32);
    blank.fill(blankColor);
    return blank;
}

} // namespace qz::showcase
