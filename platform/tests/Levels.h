#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

/// How far apart pictures are, in levels of a channel, for the tests that compare drawings.
namespace qz::test {

/// The most that a channel, alpha among them, of two pixels differs by.
inline int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

/// The most that a channel of a pixel differs by between two images of the same size, in either's format.
inline int largestDifference(const QImage &first, const QImage &second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = p[x] == q[x] ? largest : std::max(largest, channelDifference(p[x], q[x]));
    }
    return largest;
}

} // namespace qz::test
