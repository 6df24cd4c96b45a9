#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <showcase/inspector/MediaProbe.h>
#include <showcase/inspector/TestPatterns.h>

#include <QImageReader>

namespace qz::showcase {
namespace {

constexpr QSize thumbnailSize(480, 270);
constexpr QColor blankColor(0x4a, 0x4a, 0x50);

/// The size at which a picture of `size` is decoded for its thumbnail.
QSize shownSize(QSize size)
{
    const QSize shown = size.scaled(thumbnailSize, Qt::KeepAspectRatio);
    return shown.isEmpty() ? thumbnailSize : shown;
}

/// From the picture's header: a picture whose header survived may still not decode.
std::optional<QZMediaFill::Metadata> probePictureHeader(const QUrl &url)
{
    MediaPictureReader picture;
    const QSize size = picture.pictureSize(url);
    if (size.isEmpty())
        return std::nullopt;
    QImageReader header(url.toLocalFile());
    return QZMediaFill::Metadata{
        .format = QString::fromLatin1(header.format().toUpper()), .artist = header.text("Author"), .naturalSize = size};
}

/// The picture at the thumbnail's size: a decoder that can reduce reads a large photo quickly at that size.
QImage shownPicture(const QUrl &url, std::shared_ptr<MediaReadCounter> counter)
{
    MediaPictureReader reader;
    reader.setReadCounter(std::move(counter));
    const QSize size = reader.pictureSize(url);
    return size.isEmpty() ? QImage() : reader.readImage(url, shownSize(size));
}

/// From the recording's header, or its first packets where the header does not say all.
std::optional<QZMediaFill::Metadata> probeRecordingHeader(const QUrl &url)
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
    if (!reads)
        return stillFrame(url, decodedSize, seconds);
    reads->countRead();
    QSize decoded;
    QImage frame = stillFrame(url, decodedSize, seconds, &decoded);
    if (!frame.isNull())
        reads->noteDecodedSize(decoded);
    return frame;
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
    return FilmThumbnail{fill.url(), shown.isEmpty() ? thumbnailSize : shown, video->thumbnailPosition(),
                         fill.readCounter()};
}

QImage ThumbnailSource::fitted(const QImage &shown)
{
    return showcase::fitted(shown);
}

std::optional<ThumbnailSource> thumbnailSource(const QZMediaFill &fill)
{
    if (const std::optional<FilmThumbnail> film = filmThumbnail(fill))
        return ThumbnailSource{film->url, [film = *film] { return film.picture(); }};
    if (fill.type() != QZMediaFillType::image || fill.url().isEmpty())
        return std::nullopt;
    return ThumbnailSource{fill.url(),
                           [url = fill.url(), reads = fill.readCounter()] { return shownPicture(url, reads); }};
}

QImage thumbnailPicture(QZMediaFill &fill)
{
    if (const auto live = fill.liveVideoProperties())
        return testPattern(live->videoInputDevice().get(), 0);
    if (const std::optional<ThumbnailSource> source = thumbnailSource(fill))
        return source->picture();
    return fill.imageFromDisc();
}

bool ContentCheck::decodes() const
{
    if (type == QZMediaFillType::image)
        return !shownPicture(url, reads).isNull();
    return streamDecodes(url, type == QZMediaFillType::audio ? RecordingStream::sound : RecordingStream::picture);
}

std::optional<QZMediaFill::Metadata> probeHeader(const QZMediaFill &fill)
{
    if (!fill.sourceExists())
        return std::nullopt;
    return fill.type() == QZMediaFillType::image ? probePictureHeader(fill.url()) : probeRecordingHeader(fill.url());
}

std::optional<QZMediaFill::Metadata> probe(const QZMediaFill &fill)
{
    std::optional<QZMediaFill::Metadata> metadata = probeHeader(fill);
    if (metadata && !ContentCheck{fill.url(), fill.type(), fill.readCounter()}.decodes())
        metadata.reset();
    return metadata;
}

QImage makeThumbnail(QZMediaFill &fill)
{
    return fill.type() == QZMediaFillType::audio ? QImage() : fitted(thumbnailPicture(fill));
}

} // namespace qz::showcase
