/*
 * Inverts a picture's alpha pixel by pixel, on a copy.
 */
#include <outside/sundry/QZImageFilter.h>

#include <span>

namespace qz {

QZImageFilter::~QZImageFilter() = default;

QImage invertedAlphaMask(const QImage &image)
{
    // Not premultiplied, so the colours do not depend on alpha; flipping its bits turns 0x40 into
    // 0xBF.
    QImage inverted = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < inverted.height(); ++y) {
        for (QRgb &pixel : std::span(reinterpret_cast<QRgb *>(inverted.scanLine(y)), inverted.width()))
            pixel ^= ~RGB_MASK;
    }
    return inverted;
}

} // namespace qz
