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
    QImage readImage(const QUrl &url);
    /// A frame at `size`, cut down to whole pixels.
    QImage readVideoFrame(const QUrl &url, const QSizeF &size);

    /// `image` in a format that is quick to draw. Asking again for the same image gives the same pixels, not a copy.
    QImage bitmap(const QImage &image);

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

    std::optional<Attempt> m_failure;
    QImage m_bitmap;
    qint64 m_bitmapSource = 0;
};

} // namespace qz
