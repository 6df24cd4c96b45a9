#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <limits>

namespace qz {

QImage MediaPictureReader::attempt(const QUrl &url, QSize frameSize, const auto &read)
{
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable())
        return {};
    const Attempt attempt{url, frameSize, file.size(), file.lastModified()};
    if (attempt == m_failure)
        return {};
    const QImage image = read();
    if (image.isNull())
        m_failure = attempt;
    return image;
}

QImage MediaPictureReader::readImage(const QUrl &url)
{
    return attempt(url, {}, [&] {
        QImageReader reader(url.toLocalFile());
        reader.setAutoTransform(true);
        QImage image = reader.read();
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.convertToColorSpace(QColorSpace::SRgb);
        image.setDevicePixelRatio(1);
        return image;
    });
}

QImage MediaPictureReader::readVideoFrame(const QUrl &url, const QSizeF &size)
{
    const auto isUsable = [](double extent) { return extent >= 1 && extent <= std::numeric_limits<int>::max(); };
    if (!isUsable(size.width()) || !isUsable(size.height()))
        return {};
    const QSize pixels(int(size.width()), int(size.height()));
    return attempt(url, pixels, [&] { return imageWithPreviewOfFile(url, pixels, true); });
}

QImage MediaPictureReader::bitmap(const QImage &image)
{
    if (image.cacheKey() != m_bitmapSource) {
        m_bitmapSource = image.cacheKey();
        m_bitmap =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    return m_bitmap;
}

} // namespace qz
