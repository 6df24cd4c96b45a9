#include <figura/media/MediaPainter.h>
#include <figura/media/MediaPictureReader.h>
#include <figura/media/QZMediaFill.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/QZImageFilter.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>

#include <cstdio>

namespace qz {

namespace {

QSizeF sizeOf(const QImage &image)
{
    return {double(image.width()), double(image.height())};
}

/// Hosts repaint when the rectangle changes, so drawing must not assign it for nothing.
void storeFromDrawing(QZMediaFillImageProperties &properties, const QRectF &bounds)
{
    if (isReachable(bounds) && !exactlyEqual(bounds, properties.customImageBounds()))
        properties.setCustomImageBounds(bounds);
}

/// Where the picture goes, in canvas points.
QRectF placedRect(const QZMediaFillImageProperties &properties, const QSizeF &content, const QRectF &pathBounds)
{
    const bool isCustom = properties.scaleBehavior() == QZScaleBehavior::customScale;
    return isCustom && !isZero(properties.customImageBounds())
               ? properties.customImageBounds()
               : scaledRect(properties.scaleBehavior(), content, pathBounds);
}

/// What the fill keeps in its share of the image budget.
enum PictureKey : size_t {
    decodedPicture = 1,
    filteredBitmap,
    unfilteredBitmap,
};

} // namespace

QImage QZMediaFill::imageFromDisc()
{
    if (!m_imageFromDisc.isNull())
        return m_imageFromDisc;
    if (QImage kept = m_pictures->find(decodedPicture); !kept.isNull())
        return kept;
    QImage image;
    if (type() == QZMediaFillType::image)
        image = m_reader->readImage(url(), m_wantedPixels);
    else if (type() == QZMediaFillType::video && m_imageProperties)
        image = m_reader->readVideoFrame(url(), m_imageProperties->naturalSize(), m_wantedPixels);
    m_pictures->insert(decodedPicture, image);
    return image;
}

/// The picture in the file, of which `image` may be a reduced decoding.
QSizeF QZMediaFill::pictureSize(const QImage &image) const
{
    const QSize file = m_reader->pictureSize();
    return !file.isEmpty() && image.size() == m_reader->decodedSize() ? QSizeF(file) : sizeOf(image);
}

QImage QZMediaFill::cacheImage(const QSizeF &size, bool applyFilter)
{
    const bool isVideo = type() == QZMediaFillType::video;
    if (exactlyEqual(size, QSizeF(0, 0)) || !(isVideo || type() == QZMediaFillType::image))
        return {};
    const QImage image = imageFromDisc();
    const auto properties = imageProperties();
    if (image.isNull() || !properties)
        return {};

    // A frame has whole pixels, where the probed size of an anamorphic video may not.
    const QSizeF natural = properties->naturalSize();
    const QSizeF expected = isVideo ? QSizeF(std::trunc(natural.width()), std::trunc(natural.height())) : natural;
    if (const QSizeF picture = pictureSize(image); !exactlyEqual(picture, expected))
        properties->setNaturalSize(picture);

    const bool inverts = applyFilter && properties->alphaInverted() && image.hasAlphaChannel();
    const auto imageFilter = applyFilter ? filter() : nullptr;
    if (!inverts && !imageFilter) {
        // Converting a picture with alpha copies it, so the bitmap of the same picture made earlier is reused.
        if (image.cacheKey() == m_plainBitmapSourceKey) {
            for (const PictureKey key : {unfilteredBitmap, filteredBitmap}) {
                if (QImage kept = m_pictures->find(key); !kept.isNull() && kept.cacheKey() == m_plainBitmapKey)
                    return kept;
            }
        }
        QImage bitmap = MediaPictureReader::bitmap(image);
        m_plainBitmapSourceKey = image.cacheKey();
        m_plainBitmapKey = bitmap.cacheKey();
        return bitmap;
    }

    QImage result = inverts ? invertedAlphaMask(image) : image;
    if (imageFilter)
        result = imageFilter->filteredImage(result);
    result.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The bitmap keeps the picture's size, whatever size the filter answers.
    return result.size() == image.size() ? result : result.copy(image.rect());
}

QImage QZMediaFill::cachedImage()
{
    QImage bitmap = m_pictures->find(filteredBitmap);
    if (bitmap.isNull()) {
        bitmap = cacheImage(sizeOf(imageFromDisc()), true);
        m_pictures->insert(filteredBitmap, bitmap);
        madeBitmap(bitmap);
    }
    return bitmap;
}

size_t QZMediaFill::newBitmapSource()
{
    static size_t last = 0;
    return ++last;
}

void QZMediaFill::madeBitmap(const QImage &bitmap)
{
    const MadeBitmap made = bitmap.isNull() ? MadeBitmap::failed : MadeBitmap::picture;
    const size_t file = made == MadeBitmap::picture ? MediaPictureReader::fileKey(url()) : 0;
    // The first since the source moved on is what the key stood for already. One made again, once the budget let the
    // last go, of the same source and file at the same size, is the same picture; one of another size, decoded at a
    // higher resolution, or of a file changed meanwhile, may differ from it. A file that failed fails alike until it
    // changes.
    const bool same = m_madeBitmap == MadeBitmap::picture && made == MadeBitmap::picture
                      && m_madeSource == m_bitmapSource && m_madeFileKey == file && m_madeSize == bitmap.size();
    if (!same
        && (m_madeBitmap == MadeBitmap::picture || (m_madeBitmap == MadeBitmap::failed && made == MadeBitmap::picture)))
        m_bitmapSource = newBitmapSource();
    m_madeBitmap = made;
    if (made == MadeBitmap::picture) {
        m_madeFileKey = file;
        m_madeSize = bitmap.size();
        m_madeSource = m_bitmapSource;
    }
}

void QZMediaFill::setImageFromDisc(const QImage &image)
{
    m_imageFromDisc = image;
    m_bitmapSource = newBitmapSource();
}

QImage QZMediaFill::unfilteredCachedImage(bool withAlphaInversion)
{
    QImage bitmap = m_pictures->find(unfilteredBitmap);
    if (bitmap.isNull()) {
        bitmap = cacheImage(sizeOf(imageFromDisc()), false);
        m_pictures->insert(unfilteredBitmap, bitmap);
    }

    if (withAlphaInversion && !bitmap.isNull() && m_imageProperties && m_imageProperties->alphaInverted()) {
        if (const QImage image = imageFromDisc(); image.hasAlphaChannel())
            return invertedAlphaMask(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return bitmap;
}

void QZMediaFill::invalidateCachedImage(bool reloadingFromDisc)
{
    ++m_pictureRevision;
    m_bitmapSource = newBitmapSource();
    m_madeBitmap = MadeBitmap::none;
    m_pictures->insert(filteredBitmap, {});
    m_painter->clear();
    if (reloadingFromDisc) {
        m_imageFromDisc = {};
        m_pictures->clear();
        m_reader->reset();
        m_wantedPixels = {};
        m_isAtLargestPicture = false;
    }
}

/// cachedImage(), decoded at no more than the device pixels at which it shows, and again at a higher resolution when it
/// shows at more than it has.
QImage QZMediaFill::bitmapFor(const DrawingContext &context, const QRectF &pathBounds)
{
    const bool isVideo = type() == QZMediaFillType::video;
    if (!m_imageProperties || !m_imageFromDisc.isNull() || !(isVideo || type() == QZMediaFillType::image)
        || m_isAtLargestPicture)
        return cachedImage();
    const QSize file =
        isVideo ? MediaPictureReader::wholePixels(m_imageProperties->naturalSize()) : m_reader->pictureSize(url());
    const QSizeF shown = placedRect(*m_imageProperties, QSizeF(file), pathBounds).size() * context.deviceScale();
    if (file.isEmpty() || !isDrawable(shown.width()) || !isDrawable(shown.height()))
        return cachedImage();
    const QSize needed(int(std::clamp(std::ceil(std::abs(shown.width())), 1.0, double(file.width()))),
                       int(std::clamp(std::ceil(std::abs(shown.height())), 1.0, double(file.height()))));

    const QImage decoded = m_pictures->find(decodedPicture);
    if (decoded.isNull()) {
        m_wantedPixels = needed.expandedTo(m_wantedPixels);
        return cachedImage();
    }
    if (decoded.width() >= needed.width() && decoded.height() >= needed.height())
        return cachedImage();

    m_wantedPixels = needed.expandedTo(m_wantedPixels);
    m_pictures->clear();
    m_painter->clear();
    const QImage bitmap = cachedImage();
    // At the most that a picture may take, a deeper zoom has to make do with what there is.
    m_isAtLargestPicture = bitmap.isNull() || bitmap.width() <= decoded.width();
    return bitmap;
}

void QZMediaFill::setFilter(std::shared_ptr<QZImageFilter> filter)
{
    m_filter = std::move(filter);
    invalidateCachedImage(false);
}

void QZMediaFill::draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints,
                       const QSizeF &size, double rotation, const QRectF &pathBounds)
{
    if (url().isEmpty()) {
        reportFailure("url is nil");
    } else if (const QImage bitmap = bitmapFor(context, pathBounds); bitmap.isNull()) {
        reportFailure("image failed to load");
    } else {
        m_reportedFailure.reset();
        drawCachedImage(context, bitmap, path, hints, size, rotation, pathBounds);
    }
}

void QZMediaFill::reportFailure(const char *reason)
{
    const QUrl address = url();
    const size_t failure =
        qHashMulti(m_bitmapSource, QString::fromLatin1(reason), address, MediaPictureReader::fileKey(address));
    if (m_reportedFailure == failure)
        return;
    m_reportedFailure = failure;
    std::printf("failed to draw %s because %s\n", qPrintable(description()), reason);
}

void QZMediaFill::drawCachedImage(DrawingContext &context, const QImage &cachedImage, const QPainterPath &path,
                                  EaselElementDrawingHints hints, const QSizeF &, double rotation,
                                  const QRectF &pathBounds)
{
    const auto properties = imageProperties();
    if (!properties)
        return;

    const bool isCustom = properties->scaleBehavior() == QZScaleBehavior::customScale;
    const QRectF bounds = placedRect(*properties, pictureSize(cachedImage), pathBounds);
    if (!hints.testFlag(EaselElementDrawingHint::forRenderer))
        storeFromDrawing(*properties, bounds);

    MediaPainter::Placement placement{bounds, {}};
    if (isCustom) {
        // The custom rectangle is where the picture lies on the canvas, and the context is already turned.
        placement.rect = rotatedAroundCenterOf(bounds, pathBounds, -toRadians(flippedDegreeAngle(rotation)));
        placement.rotation = contextRotation(placement.rect);
    }

    if (hints.testFlag(EaselElementDrawingHint::isBeingCustomScaleEdited))
        m_painter->drawForEditing(context, cachedImage, placement, path);
    else
        m_painter->draw(context, cachedImage, placement, path);
}

std::optional<size_t> QZMediaFill::drawingKey() const
{
    if (typeid(*this) != typeid(QZMediaFill))
        return std::nullopt;
    const QUrl address = url();
    // Without an address nothing is drawn, whatever else the fill holds.
    if (address.isEmpty())
        return 0;
    // Drawing makes the bitmap when there is none, of what the source and the file hold then. A file that did not read
    // is read again once it changes; a picture made is drawn as it is until the source moves on.
    const size_t file = m_madeBitmap == MadeBitmap::picture ? m_madeFileKey : MediaPictureReader::fileKey(address);
    const size_t source = qHashMulti(m_bitmapSource, address, int(type()), file);
    const auto properties = imageProperties();
    if (!properties)
        return source;
    const size_t placement = qHashMulti(source, int(properties->scaleBehavior()), int(properties->scaleAlignment()),
                                        properties->isFlippedHorizontally(), properties->isFlippedVertically(),
                                        int(properties->nativeRotation()), properties->alphaInverted());
    // Other behaviours store where they place the picture at every drawing, from what the key already holds.
    if (properties->scaleBehavior() != QZScaleBehavior::customScale)
        return placement;
    const QRectF custom = properties->customImageBounds();
    return qHashMulti(placement, custom.x(), custom.y(), custom.width(), custom.height(),
                      properties->customImageRotation());
}

size_t QZMediaFill::coverageKey() const
{
    return qHashMulti(0, qHash(uuid()), qHash(url()), int(type()), m_pictureRevision);
}

QTransform QZMediaFill::contextRotation(const QRectF &rect) const
{
    const double degrees = m_imageProperties ? flippedDegreeAngle(m_imageProperties->customImageRotation()) : 0;
    return rotationAbout(rect.center(), degrees);
}

void QZMediaFill::setReadCounter(std::shared_ptr<MediaReadCounter> counter)
{
    m_reader->setReadCounter(std::move(counter));
}

std::shared_ptr<MediaReadCounter> QZMediaFill::readCounter() const
{
    return m_reader->readCounter();
}

} // namespace qz
