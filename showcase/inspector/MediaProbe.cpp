#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <showcase/inspector/MediaProbe.h>
#include <showcase/inspector/TestPatterns.h>

#include <QImageReader>

namespace qz::showcase {
namespace {

constexpr QSize thumbnailSize(480, 270);
constexpr QColor blankColor(0x4a, 0x4a, 0x50);

/// A picture whose header survived may still not decode, so the picture is read, at the thumbnail's size: a decoder
/// that can reduce reads a large photo quickly at that size.
std::optional<QZMediaFill::Metadata> probePicture(const QUrl &url)
{
    MediaPictureReader picture;
    const QSize size = picture.pictureSize(url);
    if (size.isEmpty() || picture.readImage(url, size.scaled(thumbnailSize, Qt::KeepAspectRatio)).isNull())
        return std::nullopt;
    QImageReader header(url.toLocalFile());
    return QZMediaFill::Metadata{
        .format = QString::fromLatin1(header.format().toUpper()), .artist = header.text("Author"), .naturalSize = size};
}

/// What the fill shows of the recording must decode: a frame of a film, samples of a song.
std::optional<QZMediaFill::Metadata> probeRecording(const QUrl &url, QZMediaFillType type)
{
    const std::optional<RecordingFacts> facts = recordingFacts(url);
    const RecordingStream shown = type == QZMediaFillType::audio ? RecordingStream::sound : RecordingStream::picture;
    if (!facts || !streamDecodes(url, shown))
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

/// The picture at the thumbnail's size, or a plain ground where there is none.
QImage fitted(const QImage &picture)
{
    if (!picture.isNull())
        return picture.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage blank(thumbnailSize, QImage::Format_RGB32);
    blank.fill(blankColor);
    return blank;
}

} // namespace

QImage FilmThumbnail::picture() const
{
    ++s_reads;
    return stillFrame(url, decodedSize, seconds);
}

QImage FilmThumbnail::read() const
{
    return fitted(picture());
}

std::optional<FilmThumbnail> filmThumbnail(const QZMediaFill &fill)
{
    const auto video = fill.videoProperties();
    if (!video || fill.liveVideoProperties())
        return std::nullopt;
    // Scaled before it is cut to whole pixels, since a stated size may be beyond them; the thumbnail's own size stands
    // in for one that is not known.
    const QSizeF stated = fill.imageProperties() ? fill.imageProperties()->naturalSize() : QSizeF();
    const QSize shown = MediaPictureReader::wholePixels(stated.scaled(QSizeF(thumbnailSize), Qt::KeepAspectRatio));
    return FilmThumbnail{fill.url(), shown.isEmpty() ? thumbnailSize : shown, video->thumbnailPosition()};
}

QImage thumbnailPicture(QZMediaFill &fill)
{
    if (const auto live = fill.liveVideoProperties())
        return testPattern(live->videoInputDevice().get(), 0);
    if (const std::optional<FilmThumbnail> film = filmThumbnail(fill))
        return film->picture();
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
    return fill.type() == QZMediaFillType::image ? probePicture(fill.url()) : probeRecording(fill.url(), fill.type());
}

QImage makeThumbnail(QZMediaFill &fill)
{
    return fill.type() == QZMediaFillType::audio ? QImage() : fitted(thumbnailPicture(fill));
}

} // namespace qz::showcase
