#pragma once

#include <figura/media/QZMediaFill.h>

#include <atomic>

namespace qz::showcase {

/// The facts of the fill's file; none without a file, or for one from which what the fill shows cannot be read: a
/// picture that does not decode, a film that gives no frame, a recording that gives no samples. Only the start of a
/// film or a recording is decoded, and a picture at no more than the thumbnail's size where its decoder can reduce.
std::optional<QZMediaFill::Metadata> probe(const QZMediaFill &fill);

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

    /// The frame at the thumbnail's position; null where there is none.
    QImage picture() const;
    /// What makeThumbnail() gives for the fill.
    QImage read() const;

    /// How many frames have been read for thumbnails, on any thread, since the process started.
    static quint64 reads() { return s_reads; }

private:
    static inline std::atomic<quint64> s_reads = 0;
};

/// None but for a video file.
std::optional<FilmThumbnail> filmThumbnail(const QZMediaFill &fill);

/// What makeThumbnail() scales to its size. A picture is decoded at no more than it needs for that, so that a huge
/// photo costs little; a frame is read at the thumbnail's size.
QImage thumbnailPicture(QZMediaFill &fill);

} // namespace qz::showcase
