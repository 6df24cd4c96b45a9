#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <platform/drawing/ImageCache.h>

#include <QColorSpace>
#include <QFileInfo>
#include <QHashFunctions>
#include <QImageReader>

#include <algorithm>
#include <limits>

namespace qz {

namespace {

/// Whether a picture of `size` at four bytes a pixel takes more than `bytes`. The product of two ints cannot overflow,
/// where that of three factors can.
bool isLargerThan(QSize size, qsizetype bytes)
{
    return qsizetype(size.width()) * size.height() > bytes / 4;
}

/// The size of the picture as it is stored. Qt gives a BMP that is stored from the top down a negative height; an
/// unknown size has a negative width.
QSize storedSize(const QImageReader &reader)
{
    const QSize size = reader.size();
    return size.width() >= 0 && size.height() < 0 ? QSize(size.width(), -size.height()) : size;
}

/// The file that a picture is read from, which sees whether its decoder found it shorter than the picture.
///
/// Several of Qt's decoders give a picture from a file that ends too soon, and say nothing: they stop, or make up what
/// is missing. Each shows it in what it asks of the file. A decoder that asks for more once the file has ended has run
/// out of it. One that asks for what it needs, a field or a row at a time, reads no more than the file holds unless it
/// is cut; one that reads ahead in blocks gets the end of a whole file as a block that comes short, so for it only
/// asking again counts. The file is read unbuffered, so that each request of the decoder reaches it as it was made.
class PictureFile : public QFile
{
public:
    using QFile::QFile;

    bool endedTooSoon(const QByteArray &format) const
    {
        static const QList<QByteArray> readingAhead{"gif", "jpeg", "svg", "svgz", "xpm"};
        return m_askedPastEnd || (m_cameShort && !readingAhead.contains(format));
    }
    /// Finding the format peeks at more than a small file may hold.
    void forgetReads() { m_cameShort = m_askedPastEnd = false; }

protected:
    qint64 readData(char *data, qint64 length) override
    {
        const qint64 read = QFile::readData(data, length);
        m_cameShort |= read >= 0 && read < length;
        m_askedPastEnd |= read == 0 && length > 0;
        return read;
    }

private:
    bool m_cameShort = false;
    bool m_askedPastEnd = false;
};

/// Decodes the picture of `path`, stored at `stored`, at `scaled` unless that is empty. Null if the file does not
/// decode, or ends before its picture does.
///
/// The decoder writes into a picture that is already filled, of the size and the format in which it would make one
/// itself, so that it takes that one: where it writes less than it should, what it leaves is no leftover memory. Since
/// it then allocates nothing, a picture of up to `allowed` bytes is decoded where Qt would refuse to allocate it.
QImage decodePicture(const QString &path, QSize stored, QSize scaled = {},
                     qint64 allowed = qint64(QImageReader::allocationLimit()) << 20)
{
    PictureFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!scaled.isEmpty())
        reader.setScaledSize(scaled);

    const QSize written = !scaled.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize) ? scaled : stored;
    const QImage::Format format = reader.imageFormat();
    const QByteArray kind = reader.format();
    QImage image;
    if (format != QImage::Format_Invalid && !written.isEmpty() && (allowed == 0 || !isLargerThan(written, allowed))) {
        image = QImage(written, format);
        image.fill(0);
    }
    file.forgetReads();
    if (!reader.read(&image) || file.endedTooSoon(kind))
        return {};
    return image;
}

} // namespace

std::optional<MediaPictureReader::File> MediaPictureReader::readableFile(const QUrl &url)
{
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    return File{url, file.size(), file.lastModified()};
}

QSize MediaPictureReader::reducedSize(QSize full, QSize wanted)
{
    const auto halved = [](QSize size) { return QSize(std::max(size.width() / 2, 1), std::max(size.height() / 2, 1)); };
    const auto covers = [&](QSize size) {
        return !wanted.isEmpty() && size.width() >= wanted.width() && size.height() >= wanted.height();
    };
    QSize decoded = full;
    while (decoded != halved(decoded) && (covers(halved(decoded)) || isLargerThan(decoded, largestPictureInBytes())))
        decoded = halved(decoded);
    return decoded;
}

/// Some decoders, such as that of PNG, cannot decode at a reduced size: they decode all and scale afterwards, which
/// Qt's allocation limit may refuse. Such a picture is decoded whole once, within a ceiling, and reduced here. The
/// limit itself is left alone, since other threads read pictures and frames under it.
QImage MediaPictureReader::readWhole(const QUrl &url, QSize stored, QSize decoded)
{
    constexpr int ceilingInMegabytes = 512;
    constexpr qint64 pixelsInMegabyte = 1024 * 1024 / 4;
    const qint64 megabytes = qint64(stored.width()) * stored.height() / pixelsInMegabyte + 1;
    const int limit = QImageReader::allocationLimit();
    if (limit == 0 || megabytes <= limit || megabytes > ceilingInMegabytes)
        return {};
    const QImage image = decodePicture(url.toLocalFile(), stored, {}, megabytes << 20);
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

QSize MediaPictureReader::wholePixels(const QSizeF &size)
{
    const auto isUsable = [](double extent) { return extent >= 1 && extent <= std::numeric_limits<int>::max(); };
    return isUsable(size.width()) && isUsable(size.height()) ? QSize(int(size.width()), int(size.height())) : QSize();
}

QSize MediaPictureReader::pictureSize(const QUrl &url)
{
    if (m_pictureSize.isEmpty() && QFileInfo(url.toLocalFile()).isFile()) {
        QImageReader reader(url.toLocalFile());
        reader.setAutoTransform(true);
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        m_pictureSize = turned ? storedSize(reader).transposed() : storedSize(reader);
    }
    return m_pictureSize;
}

QImage MediaPictureReader::readImage(const QUrl &url, QSize wanted)
{
    const std::optional<File> file = readableFile(url);
    if (!file || file == m_failure)
        return {};
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = storedSize(reader);
    m_pictureSize = turned ? stored.transposed() : stored;

    QSize decoded = stored;
    if (stored.isValid() && !stored.isEmpty())
        decoded = reducedSize(stored, turned ? wanted.transposed() : wanted);

    if (m_readCounter)
        m_readCounter->countRead();
    QImage image = decodePicture(url.toLocalFile(), stored, decoded != stored ? decoded : QSize());
    if (image.isNull() && decoded != stored)
        image = readWhole(url, stored, decoded);
    if (image.isNull()) {
        m_failure = file;
        return image;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace::SRgb);
    image.setDevicePixelRatio(1);
    m_decodedSize = image.size();
    return image;
}

QImage MediaPictureReader::readVideoFrame(const QUrl &url, const QSizeF &natural, QSize wanted)
{
    const QSize full = wholePixels(natural);
    const std::optional<File> file = readableFile(url);
    if (full.isEmpty() || !file)
        return {};
    m_pictureSize = full;

    // The size is within the limits, so a file that gives no frame at it gives none at any size.
    const QSize decoded = reducedSize(full, wanted);
    QImage frame;
    if (file != m_failure) {
        if (m_readCounter)
            m_readCounter->countRead();
        frame = stillFrame(url, decoded);
        if (frame.isNull())
            m_failure = file;
    }
    if (frame.isNull())
        frame = filmIcon(decoded);
    m_decodedSize = frame.size();
    return frame;
}

void MediaPictureReader::reset()
{
    auto counter = std::move(m_readCounter);
    *this = {};
    m_readCounter = std::move(counter);
}

size_t MediaPictureReader::fileKey(const QUrl &url)
{
    const std::optional<File> file = readableFile(url);
    return file ? qHashMulti(file->bytes, file->modified.toMSecsSinceEpoch()) : 0;
}

QImage MediaPictureReader::bitmap(const QImage &image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace qz
