#pragma once

#include <figura/media/MediaReadCounter.h>

#include <QDateTime>
#include <QImage>
#include <QUrl>

#include <memory>
#include <optional>

namespace qz {

/// Reads the picture of one media fill from a local file, and spares it repeated work: a file that did not read is
/// tried again, at any size, only once its size or time stamp has changed.
class MediaPictureReader
{
public:
    /// Upright and in sRGB. A picture with alpha is left unpremultiplied, so that its hidden colours survive inversion.
    ///
    /// Decoded at the file's own size where that covers no more than `wanted` (an empty size asks for all), else at the
    /// smallest of its halves, quarters and so on that does, and never at more than a share of the shared image
    /// budget or more than Qt allows: so a photo of any size reads, at the resolution at which it is seen.
    ///
    /// Null for a file that ends before its picture does: each pixel of a picture that it gives was read from the file.
    QImage readImage(const QUrl &url, QSize wanted = {});
    /// The upright size of the picture in the file that was read last, whatever size it was decoded at; empty if
    /// unknown. For a video, its frame size in whole pixels.
    QSize pictureSize() const { return m_pictureSize; }
    /// The same before anything is read, from the file's header.
    QSize pictureSize(const QUrl &url);
    /// The first frame of a video whose frames are `natural` in size, cut down to whole pixels, and reduced for
    /// `wanted` as readImage() reduces a picture. A file that gives no frame gives the film icon at that size.
    QImage readVideoFrame(const QUrl &url, const QSizeF &natural, QSize wanted = {});
    /// The size of what readImage() or readVideoFrame() answered last: a picture of that size stands for one of
    /// pictureSize().
    QSize decodedSize() const { return m_decodedSize; }

    /// `image` in a format that is quick to draw; an opaque picture is not copied.
    static QImage bitmap(const QImage &image);
    /// Stands for the file at `url` as the reads tell it apart: differs once it appears or goes, or changes in size or
    /// time stamp.
    static size_t fileKey(const QUrl &url);

    /// The most bytes that one decoded picture takes.
    static qsizetype largestPictureInBytes();
    /// `size` cut down to whole pixels; empty where either extent is below one or beyond what an int holds.
    static QSize wholePixels(const QSizeF &size);

    /// Forgets what it read, but not whom it tells of its reads.
    void reset();

    /// Told of each picture or frame that this reader decodes from now on; null tells nobody.
    void setReadCounter(std::shared_ptr<MediaReadCounter> counter) { m_readCounter = std::move(counter); }
    const std::shared_ptr<MediaReadCounter> &readCounter() const { return m_readCounter; }

private:
    /// What tells a file from the same file changed.
    struct File
    {
        QUrl url;
        qint64 bytes;
        QDateTime modified;

        bool operator==(const File &) const = default;
    };

    static std::optional<File> readableFile(const QUrl &url);
    static QSize reducedSize(QSize full, QSize wanted);
    static QImage readWhole(const QUrl &url, QSize stored, QSize decoded);

    /// Only a file that gave nothing at a size within the limits, so another size would give nothing either.
    std::optional<File> m_failure;
    QSize m_pictureSize;
    QSize m_decodedSize;
    std::shared_ptr<MediaReadCounter> m_readCounter;
};

} // namespace qz
