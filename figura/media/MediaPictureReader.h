#pragma once

#include <QDateTime>
#include <QImage>
#include <QUrl>

#include <optional>

namespace qz {

/// Reads the picture of one media fill from a local file, and spares it repeated work: a file that did not read is
/// tried again only once its size or time stamp has changed.
class MediaPictureReader
{
public:
    /// Upright and in sRGB. A picture with alpha is left unpremultiplied, so that its hidden colours survive inversion.
    ///
    /// Decoded at the file's own size where that covers no more than `wanted` (an empty size asks for all), else at the
    /// smallest of its halves, quarters and so on that does, and never at more than a share of the shared image
    /// budget or more than Qt allows: so a photo of any size reads, at the resolution at which it is seen.
    QImage readImage(const QUrl &url, QSize wanted = {});
    /// The upright size of the file that readImage() last read, whatever size it was decoded at; empty if unknown.
    QSize pictureSize() const { return m_pictureSize; }
    /// The same before anything is read, from the file's header.
    QSize pictureSize(const QUrl &url);
    /// A frame at `size`, cut down to whole pixels.
    QImage readVideoFrame(const QUrl &url, const QSizeF &size);

    /// `image` in a format that is quick to draw; an opaque picture is not copied.
    static QImage bitmap(const QImage &image);

    /// The most bytes that one decoded picture takes.
    static qsizetype largestPictureInBytes();

    void reset() { *this = {}; }

private:
    struct Attempt
    {
        QUrl url;
        QSize frameSize;
        qint64 bytes;
        QDateTime modified;

        bool operator==(const Attempt &) const = default;
    };

    QImage attempt(const QUrl &url, QSize frameSize, const auto &read);
    static QImage readWhole(const QUrl &url, QSize stored, QSize decoded);

    std::optional<Attempt> m_failure;
    QSize m_pictureSize;
};

} // namespace qz
