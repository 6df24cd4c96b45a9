#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <platform/drawing/ImageCache.h>

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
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

/// Some decoders, such as that of PNG, cannot decode at a reduced size: they decode all and scale afterwards, which
/// Qt's allocation limit may refuse. Such a picture is decoded whole once, within a ceiling, and reduced here.
QImage MediaPictureReader::readWhole(const QUrl &url, QSize stored, QSize decoded)
{
    constexpr int ceilingInMegabytes = 512;
    const qint64 megabytes = qint64(stored.width()) * stored.height() * 4 / (1024 * 1024) + 1;
    const int limit = QImageReader::allocationLimit();
    if (limit == 0 || megabytes <= limit || megabytes > ceilingInMegabytes)
        return {};
    QImageReader::setAllocationLimit(int(megabytes));
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    const QSize upright = image.size() == stored ? decoded : decoded.transposed();
    return image.isNull() ? image : image.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qsizetype MediaPictureReader::largestPictureInBytes()
{
    // A quarter of the budget leaves room for the bitmap made from it, its reduced copies and other pictures.
    constexpr qsizetype share = ImageCache::budgetInBytes / 4;
    const qsizetype allowed = qsizetype(QImageReader::allocationLimit()) * 1024 * 1024;
    return allowed > 0 ? std::min(share, allowed) : share;
}

QSize MediaPictureReader::pictureSize(const QUrl &url)
{
    if (m_pictureSize.isEmpty() && QFileInfo(url.toLocalFile()).isFile()) {
        QImageReader reader(url.toLocalFile());
        reader.setAutoTransform(true);
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        m_pictureSize = turned ? reader.size().transposed() : reader.size();
    }
    return m_pictureSize;
}

QImage MediaPictureReader::readImage(const QUrl &url, QSize wanted)
{
    if (!QFileInfo(url.toLocalFile()).isFile())
        return {};
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = reader.size();
    m_pictureSize = turned ? stored.transposed() : stored;

    QSize decoded = stored;
    if (stored.isValid() && !stored.isEmpty()) {
        const QSize covering = turned ? wanted.transposed() : wanted;
        const auto halved = [](QSize size) {
            return QSize(std::max(size.width() / 2, 1), std::max(size.height() / 2, 1));
        };
        const auto bytes = [](QSize size) { return qsizetype(size.width()) * size.height() * 4; };
        const auto covers = [&](QSize size) {
            return !covering.isEmpty() && size.width() >= covering.width() && size.height() >= covering.height();
        };
        while (decoded != halved(decoded) && (covers(halved(decoded)) || bytes(decoded) > largestPictureInBytes()))
            decoded = halved(decoded);
        if (decoded != stored)
            reader.setScaledSize(decoded);
    }

    return attempt(url, wanted, [&] {
        QImage image = reader.read();
        if (image.isNull() && decoded != stored)
            image = readWhole(url, stored, decoded);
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
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace qz
