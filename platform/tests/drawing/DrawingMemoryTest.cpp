#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/drawing/Rasteriser.h>
#include <platform/tests/Levels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace qz {
namespace {

TEST(DrawingMemory, AStrokeAcrossAVeryWideImageLooksAsItsOutlineFilledAndLeavesLittleKept)
{
    // The buffers of a sweep follow the width of what it covers, so a thread keeps those of a narrow one alone, and
    // far wider windows are left to Qt, which needs almost nothing beyond the image to draw them.
    constexpr size_t mostKeptBytes = 16 << 20;
    for (const int width : {20'000, 4'000'000}) {
        SCOPED_TRACE(testing::Message() << width << " pixels wide");
        QPainterPath line(QPointF(1.3, 3.6));
        line.lineTo(width - 1.7, 4.4);
        const QColor colour(20, 60, 200, 180);
        const auto drawn = [&](const std::function<void(DrawingContext &)> &stroke) {
            QImage image(width, 8, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            DrawingContext context(painter);
            stroke(context);
            return image;
        };
        const QImage ours = drawn([&](DrawingContext &context) { context.strokePath(line, colour, 2); });
        EXPECT_LE(Rasteriser::keptBytes(), mostKeptBytes);
        const QImage qts =
            drawn([&](DrawingContext &context) { context.painter().fillPath(strokedCopy(line, 2), colour); });
        EXPECT_LE(test::largestDifference(ours, qts), 3);
    }
}

} // namespace
} // namespace qz
