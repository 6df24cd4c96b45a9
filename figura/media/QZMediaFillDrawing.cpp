#include <figura/media/MediaPainter.h>
#include <figura/media/MediaPictureReader.h>
#include <figura/media/QZMediaFill.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/QZImageFilter.h>
#include <outside/sundry/RotationTransform.h>

#include <cstdio>

namespace qz {

namespace {

QSizeF sizeOf(const QImage &image)
{
    return {double(image.width()), double(image.height())};
}

void reportFailure(const QZMediaFill &fill, const char *reason)
{
    std::printf("failed to draw %s because %s\n", qPrintable(fill.description()), reason);
}

/// Hosts repaint when the rectangle changes, so drawing must not assign it for nothing.
void storeFromDrawing(QZMediaFillImageProperties &properties, const QRectF &bounds)
{
    if (isFinite(bounds) && !exactlyEqual(bounds, properties.customImageBounds()))
        properties.setCustomImageBounds(bounds);
}

} // namespace

QImage QZMediaFill::imageFromDisc()
{
    if (!m_imageFromDisc.isNull())
        return m_imageFromDisc;
    if (type() == QZMediaFillType::image)
        m_imageFromDisc = m_reader->readImage(url());
    else if (type() == QZMediaFillType::video && m_imageProperties)
        m_imageFromDisc = m_reader->readVideoFrame(url(), m_imageProperties->naturalSize());
    return m_imageFromDisc;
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
    if (!exactlyEqual(sizeOf(image), expected))
        properties->setNaturalSize(sizeOf(image));

    const bool inverts = applyFilter && properties->alphaInverted() && image.hasAlphaChannel();
    const auto imageFilter = applyFilter ? filter() : nullptr;
    if (!inverts && !imageFilter)
        return m_reader->bitmap(image);

    QImage result = inverts ? invertedAlphaMask(image) : image;
    if (imageFilter)
        result = imageFilter->filteredImage(result);
    result.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The bitmap keeps the picture's size, whatever size the filter answers.
    return result.size() == image.size() ? result : result.copy(image.rect());
}

QImage QZMediaFill::cachedImage()
{
    if (m_cachedImage.isNull())
        m_cachedImage = cacheImage(sizeOf(imageFromDisc()), true);
    return m_cachedImage;
}

QImage QZMediaFill::unfilteredCachedImage(bool withAlphaInversion)
{
    if (m_unfilteredCachedImage.isNull())
        m_unfilteredCachedImage = cacheImage(sizeOf(imageFromDisc()), false);

    if (withAlphaInversion && !m_unfilteredCachedImage.isNull() && m_imageProperties
        && m_imageProperties->alphaInverted()) {
        if (const QImage image = imageFromDisc(); image.hasAlphaChannel())
            return invertedAlphaMask(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return m_unfilteredCachedImage;
}

void QZMediaFill::invalidateCachedImage(bool reloadingFromDisc)
{
    m_cachedImage = {};
    m_painter->clear();
    if (reloadingFromDisc) {
        m_imageFromDisc = {};
        m_unfilteredCachedImage = {};
        m_reader->reset();
    }
}

void QZMediaFill::setFilter(std::shared_ptr<QZImageFilter> filter)
{
    m_filter = std::move(filter);
    invalidateCachedImage(false);
}

void QZMediaFill::draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints,
                       const QSizeF &size, double rotation, const QRectF &pathBounds)
{
    if (url().isEmpty())
        reportFailure(*this, "url is nil");
    else if (const QImage bitmap = cachedImage(); bitmap.isNull())
        reportFailure(*this, "image failed to load");
    else
        drawCachedImage(context, bitmap, path, hints, size, rotation, pathBounds);
}

void QZMediaFill::drawCachedImage(DrawingContext &context, const QImage &cachedImage, const QPainterPath &path,
                                  EaselElementDrawingHints hints, const QSizeF &, double rotation,
                                  const QRectF &pathBounds)
{
    const auto properties = imageProperties();
    if (!properties)
        return;

    const bool isCustom = properties->scaleBehavior() == QZScaleBehavior::customScale;
    const QRectF bounds = isCustom && !isZero(properties->customImageBounds())
                              ? properties->customImageBounds()
                              : scaledRect(properties->scaleBehavior(), sizeOf(cachedImage), pathBounds);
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

QTransform QZMediaFill::contextRotation(const QRectF &rect) const
{
    const double degrees = m_imageProperties ? flippedDegreeAngle(m_imageProperties->customImageRotation()) : 0;
    return rotationAbout(rect.center(), degrees);
}

} // namespace qz
