/*
 * Tints a copy of an image by painting over it, with composition modes that let the image's own
 * alpha decide where each colour lands.
 */
#include <outside/sundry/TintedImage.h>

#include <QPainter>

namespace qz {

QImage tinted(const QImage &image, const QColor &color, double nonAlphaValueLoss,
              const std::optional<QColor> &alphaFillColor)
{
    if (image.isNull())
        return {};

    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The painter works in logical units: 40 pixels at a device pixel ratio of 2 are 20 wide here.
    const QRectF area({}, result.deviceIndependentSize());
    QPainter painter(&result);
    // This mode keeps the image's alpha, so transparent pixels take no colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(nonAlphaValueLoss);
    painter.fillRect(area, color);
    if (alphaFillColor) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.setOpacity(1);
        painter.fillRect(area, *alphaFillColor);
    }
    painter.end();
    return result;
}

} // namespace qz
