#pragma once

#include <figura/media/MediaPictureReader.h>
#include <figura/media/QZMediaFill.h>

#include <functional>

namespace qz::showcase {

/// The facts of the fill's file; none without a file, or for one from which what the fill shows cannot be read: a
/// picture that does not decode, a film that gives no frame, a recording that gives no samples. Only the start of a
/// film or a recording is decoded, and a picture at no more than the thumbnail's size where its decoder can reduce.
std::optional<QZMediaFill::Metadata> probe(const QZMediaFill &fill);
/// The same facts from the file's header, and for a recording from the packets where its data ends, which take little
/// time whatever the file's size; what the fill shows may still not decode.
std::optional<QZMediaFill::Metadata> probeHeader(const QZMediaFill &fill);

/// Whether what a fill shows decodes from its file, taken apart from the fill so that it can be told on any thread:
/// decoding a large picture or the first frame of a large film takes a while.
struct ContentCheck
{
    QUrl url;
    QZMediaFillType type = QZMediaFillType::image;
    /// Told of the picture that it decodes; may be null.
    std::shared_ptr<MediaReadCounter> reads;

    /// For a picture, as decoded for the thumbnail.
    bool decodes() const;
};

/// A small picture of an image, of a video at its thumbnail position, or of a live source. Where there is nothing to
/// read it is a plain ground for the inspector's warning badge. Null for audio.
QImage makeThumbnail(QZMediaFill &fill);
/// The thumbnail of a film, taken apart from its fill so that it can be read on any thread: a frame well into a large
/// film takes decoding every frame from the key frame before it.
struct FilmThumbnail
{
    QUrl url;
    /// The size of the frame, within the thumbnail.
    QSize decodedSize;
    double seconds = 0;
    /// Told of the frame that it decodes; may be null.
    std::shared_ptr<MediaReadCounter> reads;

    /// The frame at the thumbnail's position; null where there is none.
    QImage picture() const;
    /// What makeThumbnail() gives for the fill.
    QImage read() const;
};

/// None but for a video file.
std::optional<FilmThumbnail> filmThumbnail(const QZMediaFill &fill);

/// The thumbnail of a picture or a film file, taken apart from its fill so that it can be read on any thread.
struct ThumbnailSource
{
    QUrl url;
    /// What the thumbnail is made from; null where the file gives nothing.
    std::function<QImage()> picture;

    /// What makeThumbnail() gives for the fill, made from `shown`.
    static QImage fitted(const QImage &shown);
};

/// None for a live source, a recording of sound, and a fill without a file.
std::optional<ThumbnailSource> thumbnailSource(const QZMediaFill &fill);

/// What makeThumbnail() scales to its size. A picture is decoded at no more than it needs for that, so that a huge
/// photo costs little; a frame is read at the thumbnail's size.
QImage thumbnailPicture(QZMediaFill &fill);

} // namespace qz::showcase
