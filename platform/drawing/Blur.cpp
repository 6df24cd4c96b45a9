/*
 * Approximates a Gaussian blur by three box blurs along each axis. The boxes run down the columns
 * with running sums, and the image is turned a quarter so that the same pass serves the rows, then
 * turned back. Trimming the faint tail comes last, on the finished blur.
 */
#include <platform/drawing/Blur.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qz {
namespace {

// Keeps box radii to 4096 at most, so a column's sum stays within 8193 × 255 = 2,089,215, which a
// float holds exactly.
constexpr double largestRadius = 8192;

/// The half-widths of three boxes whose variances add up to about `deviation` squared.
std::array<int, 3> boxRadii(double deviation)
{
    const auto variance = [](int radius) { return radius * (radius + 1) / 3.0; };
    const double wanted = deviation * deviation;
    // Three boxes of radius r have a total variance of r(r + 1), solved here for r and rounded
    // down; widening some boxes by one makes up the rest. A deviation of 3 wants 9: narrow is 2,
    // for a total of 6, and (9 - 6) / 2 = 1.5 rounds to two wide boxes, giving {3, 3, 2}.
    const int narrow = int((std::sqrt(1 + 4 * wanted) - 1) / 2);
    const long wideBoxes = std::lround((wanted - 3 * variance(narrow)) / (variance(narrow + 1) - variance(narrow)));
    return {narrow + (wideBoxes > 0), narrow + (wideBoxes > 1), narrow + (wideBoxes > 2)};
}

/// One box pass down the columns. Working a row at a time lets the compiler use vector instructions.
void blurColumns(const QImage &source, QImage &target, int radius)
{
    const int width = source.width();
    const int height = source.height();
    const float scale = 1.0f / float(2 * radius + 1);
    const std::vector<uchar> transparentRow(size_t(width), 0);
    const auto row = [&](int y) { return y >= 0 && y < height ? source.constScanLine(y) : transparentRow.data(); };

    std::vector<int> columnSums(size_t(width), 0);
    int *const sums = columnSums.data();
    // Sums rows 0 to radius - 1 beforehand, so that each step below only adds the row entering the
    // box and takes off the one leaving it.
    for (int y = 0; y < std::min(radius, height); ++y) {
        const uchar *entering = row(y);
        for (int x = 0; x < width; ++x)
            sums[x] += entering[x];
    }
    for (int y = 0; y < height; ++y) {
        const uchar *entering = row(y + radius);
        const uchar *leaving = row(y - radius - 1);
        uchar *out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            sums[x] += entering[x] - leaving[x];
            out[x] = uchar(float(sums[x]) * scale + 0.5f);
        }
    }
}

/// Three boxes leave 1/48 of an edge beyond twice the deviation. Callers repaint and allocate only that far.
void dropTail(QImage &alpha)
{
    constexpr int tail = 6;
    // Level 6 becomes 0, 20 becomes 17 and 32 stays 32; above that the ramp would raise levels,
    // which the clamp prevents.
    constexpr int unchangedFrom = 32;
    const int width = alpha.width();
    for (int y = 0; y < alpha.height(); ++y) {
        uchar *line = alpha.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar(std::clamp((line[x] - tail) * unchangedFrom / (unchangedFrom - tail), 0, int(line[x])));
    }
}

} // namespace

void blurAlpha(QImage &alpha, double radius)
{
    if (alpha.isNull() || !(radius > 0))
        return;
    Q_ASSERT(alpha.format() == QImage::Format_Alpha8);
    const std::array<int, 3> radii = boxRadii(std::min(radius, largestRadius) / 2);
    // The widest box comes first, so zero here means that all three are zero, as for a radius of
    // 1.
    if (radii.front() == 0)
        return;

    for (const int quarterTurn : {90, -90}) {
        // Made anew for each turn, as turning the image swaps its width and height.
        QImage scratch(alpha.size(), alpha.format());
        if (scratch.isNull())
            return;
        for (const int boxRadius : radii) {
            blurColumns(alpha, scratch, boxRadius);
            alpha.swap(scratch);
        }
        alpha = alpha.transformed(QTransform().rotate(quarterTurn));
    }
    dropTail(alpha);
}

} // namespace qz
