#include <easel/drawing/PixelCopy.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace qz {
namespace {

/// Random pixels, so that every blend shows.
QImage noise(QSize size, QImage::Format format, double ratio, QRandomGenerator &random)
{
    QImage image(size, format);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = format == QImage::Format_RGB32 ? random.generate() | 0xff000000 : qPremultiply(random.generate());
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

/// A repaint's clip of a few parts, in device pixels, as a window paints a widget.
QRegion someParts(QSize size, QRandomGenerator &random)
{
    QRegion parts;
    for (int i = 0; i < 4; ++i)
        parts += QRect(random.bounded(size.width()), random.bounded(size.height()), 1 + random.bounded(120),
                       1 + random.bounded(120));
    return parts;
}

double anywhere(QRandomGenerator &random, double reach)
{
    // Whole, half and quarter points come up often on a canvas, and so do edges that fall just beside them.
    const double value = random.bounded(reach);
    switch (random.bounded(4)) {
    case 0:
        return std::round(value);
    case 1:
        return std::round(value * 4) / 4;
    case 2:
        return std::nextafter(std::round(value * 2) / 2, random.bounded(2) ? 1e9 : -1e9);
    default:
        return value;
    }
}

struct Scene
{
    double ratio;
    QTransform world;
    QRegion systemClip;
    QColor color;
};

/// What the painter's drawing is compared with: its drawing under the same clip, or the pixels in the clip of its
/// drawing without one.
enum class Reference { clipped, wholeInTheClip };

/// Draws with `ours` and with the painter on images of the same pixels, and answers how many pixels differ, or -1
/// where ours declined.
int differingPixels(const QImage &start, const Scene &scene, const std::function<bool(QPainter &)> &ours,
                    const std::function<void(QPainter &)> &painters, Reference reference = Reference::clipped)
{
    QImage mine = start.copy();
    QImage theirs = start.copy();
    bool drewAlone = false;
    for (QImage *image : {&mine, &theirs}) {
        image->setDevicePixelRatio(scene.ratio);
        if (image == &mine || reference == Reference::clipped)
            image->paintEngine()->setSystemClip(scene.systemClip);
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(scene.world);
        if (image == &mine)
            drewAlone = ours(painter);
        else
            painters(painter);
    }
    if (!drewAlone)
        return -1;
    if (reference == Reference::wholeInTheClip && !scene.systemClip.isEmpty()) {
        QImage inTheClip = start.copy();
        for (const QRect &part : scene.systemClip.intersected(start.rect())) {
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memcpy(inTheClip.scanLine(y) + part.left() * 4, theirs.constScanLine(y) + part.left() * 4,
                            size_t(part.width()) * 4);
        }
        theirs = inTheClip;
    }
    int differing = 0;
    for (int y = 0; y < mine.height(); ++y) {
        for (int x = 0; x < mine.width(); ++x)
            differing += mine.pixel(x, y) != theirs.pixel(x, y);
    }
    return differing;
}

class UprightOnPixelsTest : public testing::TestWithParam<double>
{
protected:
    Scene someScene(QRandomGenerator &random, QSize size)
    {
        const double magnification = std::array{1.0, 1.0, 0.5, 2.0, 1.37}[random.bounded(5)];
        const QColor color =
            random.bounded(3) ? QColor::fromRgb(random.generate() | 0xff000000) : QColor::fromRgba(random.generate());
        return {GetParam(),
                QTransform(magnification, 0, 0, magnification, anywhere(random, 40) - 20, anywhere(random, 40) - 20),
                random.bounded(4) ? someParts(size, random) : QRegion(), color};
    }
};

TEST_P(UprightOnPixelsTest, FillsAsThePainterDoes)
{
    QRandomGenerator random(7);
    constexpr QSize size(260, 200);
    int drawn = 0;
    int pastTheImages = 0;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage start = noise(size, format, 1, random);
        for (int i = 0; i < 3000; ++i) {
            const Scene scene = someScene(random, size);
            // Handles and sides of borders, and now and then one past the image's edges or thinner than a pixel.
            const double reach = 220 / scene.ratio;
            const QRectF rect(anywhere(random, reach) - 10, anywhere(random, reach) - 10,
                              anywhere(random, random.bounded(3) ? 12 : reach),
                              anywhere(random, random.bounded(3) ? 12 : 3));
            const QRectF shown = random.bounded(2) ? rect : rect.transposed();
            // What a part repainted must show is what a whole repaint shows there: the painter's fill of the whole
            // rectangle. The painter cuts one that reaches past the image at its edges, and that this does not; so
            // such a one is held to its own drawing without a clip.
            const QRectF onDevice = (scene.world * QTransform::fromScale(scene.ratio, scene.ratio)).mapRect(shown);
            const bool pastTheImage = !QRectF(QPointF(), size).contains(onDevice);
            // A rectangle too thin for its width to be told from none is left to the painter.
            bool drewInTheClip = false;
            const int differing = differingPixels(
                start, scene,
                [&](QPainter &painter) { return drewInTheClip = fillUprightOnPixels(painter, shown, scene.color); },
                [&](QPainter &painter) {
                    if (!pastTheImage)
                        painter.fillRect(shown, scene.color);
                    else if (!fillUprightOnPixels(painter, shown, scene.color) && drewInTheClip)
                        ADD_FAILURE() << "declined to draw without a clip what it drew with one";
                },
                Reference::wholeInTheClip);
            pastTheImages += pastTheImage && differing >= 0;
            drawn += differing >= 0;
            EXPECT_LE(differing, 0) << "the rectangle " << shown.x() << ", " << shown.y() << ", " << shown.width()
                                    << " × " << shown.height() << " at " << scene.world.m11() << "× moved by "
                                    << scene.world.dx() << ", " << scene.world.dy();
        }
    }
    EXPECT_GT(drawn, 5900);
    EXPECT_GT(pastTheImages, 1000);
}

TEST_P(UprightOnPixelsTest, BlendsAnImageAsThePainterDrawsItOnePixelToOne)
{
    QRandomGenerator random(9);
    constexpr QSize size(260, 200);
    int drawn = 0;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage start = noise(size, format, 1, random);
        for (int i = 0; i < 300; ++i) {
            const Scene scene = someScene(random, size);
            // Translucent, with pixels that are clear and pixels that cover whole, now and then past the edges.
            QImage image = noise(QSize(1 + random.bounded(30), 1 + random.bounded(30)),
                                 QImage::Format_ARGB32_Premultiplied, 1, random);
            for (int y = 0; y < image.height(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    row[x] = std::array{row[x], QRgb(0), row[x] | 0xff000000}[random.bounded(3)];
            }
            const QPoint at(random.bounded(size.width() + 40) - 20, random.bounded(size.height() + 40) - 20);
            const int differing = differingPixels(
                start, scene, [&](QPainter &painter) { return UprightOnPixels(painter).blend(image, at); },
                [&](QPainter &painter) {
                    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
                    painter.drawImage(at, image);
                });
            drawn += differing >= 0;
            EXPECT_EQ(differing, 0) << "at " << at.x() << ", " << at.y();
        }
    }
    EXPECT_EQ(drawn, 600);
}

TEST_P(UprightOnPixelsTest, StrokesLevelAndPlumbLinesAsThePainterDoes)
{
    QRandomGenerator random(8);
    constexpr QSize size(620, 200);
    const QImage start = noise(size, QImage::Format_RGB32, 1, random);
    int drawn = 0;
    int pastTheImages = 0;
    for (int i = 0; i < 3000; ++i) {
        const Scene scene = someScene(random, size);
        // Most lie inside the image, as the cut pieces of guidelines do, and many of those reach past the clip; the
        // rest reach past the image, as a guideline past the window's edge does.
        const double reach = 240 / scene.ratio;
        const bool inside = random.bounded(4) != 0;
        const QPointF from = inside ? QPointF(anywhere(random, reach / 2) + 20, anywhere(random, reach / 3) + 20)
                                    : QPointF(anywhere(random, reach) - 10, anywhere(random, reach) - 10);
        // Now and then a stretch of a guideline longer than the widest rectangle that goes straight into the pixels.
        const double longest = inside ? (random.bounded(8) ? reach / 4 : 2.2 * reach) : reach;
        const double length = anywhere(random, longest) * (random.bounded(2) ? 1 : -1);
        const QLineF line =
            random.bounded(2) ? QLineF(from, from + QPointF(length, 0)) : QLineF(from, from + QPointF(0, length));
        const double width = std::array{2.0, 1.0, 3.5, 0.75}[random.bounded(4)];
        // The painter cuts a line that reaches past the image at its edges, and that this does not; so such a one is
        // held to its own drawing without a clip, which a drawing that the line does not reach past checks.
        const QTransform toDevice = scene.world * QTransform::fromScale(scene.ratio, scene.ratio);
        const double halfWidth = width / 2;
        const QRectF stroked =
            toDevice.mapRect(QRectF(line.p1(), line.p2())
                                 .normalized()
                                 .adjusted(line.dy() == 0 ? 0 : -halfWidth, line.dx() == 0 ? 0 : -halfWidth,
                                           line.dy() == 0 ? 0 : halfWidth, line.dx() == 0 ? 0 : halfWidth));
        const bool pastTheImage = !QRectF(QPointF(), size).contains(stroked);
        bool drewInTheClip = false;
        const int differing = differingPixels(
            start, scene,
            [&](QPainter &painter) { return drewInTheClip = strokeUprightOnPixels(painter, line, scene.color, width); },
            [&](QPainter &painter) {
                if (pastTheImage) {
                    if (!strokeUprightOnPixels(painter, line, scene.color, width) && drewInTheClip)
                        ADD_FAILURE() << "declined to draw without a clip what it drew with one";
                    return;
                }
                QPainterPath path(line.p1());
                path.lineTo(line.p2());
                painter.strokePath(path, QPen(scene.color, width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
            },
            Reference::wholeInTheClip);
        drawn += differing >= 0;
        pastTheImages += pastTheImage && differing >= 0;
        EXPECT_LE(differing, 0) << "the line " << line.x1() << ", " << line.y1() << " to " << line.x2() << ", "
                                << line.y2() << " of " << width << " at " << scene.world.m11() << "× moved by "
                                << scene.world.dx() << ", " << scene.world.dy();
    }
    EXPECT_GT(drawn, 600);
    EXPECT_GT(pastTheImages, 100);
}

// A thin line set within a repaint's clip: the pixels of the line that lie in the clip and in the image, and no others.
TEST(PixelCopy, FillsTheLinesPixelsWithinTheClipAlone)
{
    const QRegion clip = QRegion(2, 3, 10, 4) + QRegion(20, 0, 5, 30) + QRegion(0, 25, 40, 2);
    const struct
    {
        QRect line;
        QRegion within;
    } cases[] = {
        {{0, 4, 40, 1}, clip},
        {{22, -5, 1, 50}, clip},
        {{-10, 26, 80, 1}, clip},
        {{30, 10, 1, 5}, clip},
        {{5, 5, 3, 3}, {}},
        {{-3, -3, 8, 8}, {}},
        {{35, 10, 20, 1}, QRegion(36, 0, 100, 100)},
    };
    for (const auto &[line, within] : cases) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(fillPixels(image, line, within, qRgb(10, 200, 30)));
        const QRegion expected = (within.isEmpty() ? QRegion(line) : QRegion(line) & within) & image.rect();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y) == qRgb(10, 200, 30), expected.contains(QPoint(x, y)))
                    << x << ", " << y << " of the line " << line.x() << ", " << line.y();
        }
    }
    QImage translucent(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(fillPixels(translucent, QRect(0, 0, 2, 2), {}, qRgba(1, 2, 3, 100)));
}

INSTANTIATE_TEST_SUITE_P(Scales, UprightOnPixelsTest, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

} // namespace
} // namespace qz
