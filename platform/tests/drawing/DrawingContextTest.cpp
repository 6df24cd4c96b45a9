#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/tests/Levels.h>
#include <platform/tests/drawing/Star.h>

#include <QFont>
#include <QPaintEngine>
#include <QRandomGenerator>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace qz {
namespace {

using test::largestDifference;

const QRectF square(40, 40, 40, 40);

QPainterPath pathOf(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

DrawingContext::Painting filling(const QRectF &rect)
{
    return [rect](DrawingContext &context) { context.fillPath(pathOf(rect), Qt::red); };
}

/// A drawing that blurs through `cache`, with its content moved by `moved`.
struct CachedBlur
{
    const char *what;
    std::function<void(DrawingContext &, ImageCache &cache, QPointF moved)> draw;
};

/// A shadow of `shadowed`, and a fill masked by `masked` over all that the mask's blur reaches, each blurred by `blur`
/// and kept in the cache that it is drawn with.
std::array<CachedBlur, 2> cachedBlurs(const QPainterPath &shadowed, const QPainterPath &masked, double blur)
{
    return {{{"a shadow",
              [=](DrawingContext &context, ImageCache &cache, QPointF moved) {
                  const QPainterPath shape = shadowed.translated(moved);
                  context.setShadow({{5.5, 7.25}, blur, QColor(20, 20, 60, 230)});
                  context.drawLayer({.bounds = shape.boundingRect(), .shadowReuse = {&cache, 1}},
                                    [&](DrawingContext &layer) { layer.fillPath(shape, QColor(200, 40, 90)); });
              }},
             {"a mask", [=](DrawingContext &context, ImageCache &cache, QPointF moved) {
                  const QRectF around = outset(masked.boundingRect(), blur).translated(moved);
                  context.drawLayer({.bounds = around, .isMasked = true}, [&](DrawingContext &layer) {
                      layer.fillPath(pathOf(around), QColor(200, 40, 90));
                      layer.mask(masked.translated(moved), blur, {&cache, 2});
                  });
              }}}};
}

QImage painted(const DrawingContext::Painting &paint, double ratio = 1)
{
    QImage image(QSize(160, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawingContext context(painter);
    paint(context);
    painter.end();
    return image;
}

int alphaAt(const QImage &image, double x, double y)
{
    return qAlpha(image.pixel(int(x * image.devicePixelRatio()), int(y * image.devicePixelRatio())));
}

TEST(DrawingContext, OpacityAppliesOnceToALayerAndItsShadow)
{
    const QImage image = painted([](DrawingContext &context) {
        context.painter().setOpacity(0.5);
        context.setShadow({{20, 0}, 0, Qt::blue});
        context.drawLayer({.bounds = square}, [](DrawingContext &layer) {
            filling(square)(layer);
            filling(square)(layer);
        });
        EXPECT_FALSE(context.hasShadow());
    });
    EXPECT_NEAR(alphaAt(image, 70, 60), 128, 1);
    EXPECT_EQ(image.pixelColor(70, 60).blue(), 0);
    EXPECT_NEAR(alphaAt(image, 90, 60), 128, 1);
    EXPECT_EQ(image.pixelColor(90, 60).blue(), 255);
}

TEST(DrawingContext, AShadowFadesOutWithinItsBlurAtAnyPixelRatio)
{
    for (const double ratio : {1.0, 2.0, 12.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = painted(
            [](DrawingContext &context) {
                context.setShadow({{0, 50}, 12, Qt::black});
                context.drawLayer({.bounds = square}, filling(square));
            },
            ratio);
        EXPECT_GT(alphaAt(image, 60, 110), 250);
        EXPECT_NEAR(alphaAt(image, 60, 130), 128, 10);
        EXPECT_NEAR(alphaAt(image, 60, 136), 40, 10);
        EXPECT_EQ(alphaAt(image, 60, 142.5), 0);
        EXPECT_EQ(image.pixelColor(QPoint(40, 40) * ratio), QColor(Qt::red));
    }
}

TEST(DrawingContext, ContentOutsideTheClipStillCastsItsShadowIntoIt)
{
    // The second is far too large to be blurred whole.
    for (const QRectF &content : {square, QRectF(-9920, -9920, 10000, 10000)}) {
        const QImage image = painted([&](DrawingContext &context) {
            context.painter().setClipRect(QRectF(90, 0, 70, 160));
            context.setShadow({{40, 0}, 2, Qt::black});
            context.drawLayer({.bounds = content}, filling(content));
        });
        EXPECT_EQ(alphaAt(image, 60, 60), 0);
        EXPECT_EQ(alphaAt(image, 110, 60), 255);
        EXPECT_EQ(alphaAt(image, 124, 60), 0);
    }
}

TEST(DrawingContext, AMovedShadowIsReusedAndAScaledOneIsNot)
{
    ImageCache cache;
    const auto shadowed = [](const QRectF &rect, ImageCache *cache, double ratio = 1) {
        return painted(
            [&](DrawingContext &context) {
                context.setShadow({{5, 5}, 8, Qt::green});
                context.drawLayer({.bounds = rect, .shadowReuse = {cache, 1}}, filling(rect));
            },
            ratio);
    };
    shadowed(square, &cache);
    const quint64 insertions = ImageCache::statistics().insertions;
    shadowed(square.translated(0.37, 0.1), &cache);
    EXPECT_EQ(shadowed(square.translated(30, 7), &cache), shadowed(square.translated(30, 7), nullptr));
    EXPECT_EQ(ImageCache::statistics().insertions, insertions);
    EXPECT_EQ(shadowed(square, &cache, 2), shadowed(square, nullptr, 2));
}

TEST(DrawingContext, AShadowIsNotReusedUnderAnotherPerspective)
{
    // Under these two the content's device bounds, across the left edge, have the same size, but its shape is
    // mirrored.
    const QRectF centred(-20, 40, 40, 40);
    const auto shadowed = [&](double tilt, ImageCache *cache) {
        return painted([&](DrawingContext &context) {
            context.painter().setTransform(QTransform(1, 0, tilt, 0, 1, 0, 0, 0, 1));
            context.setShadow({{5, 5}, 8, Qt::green});
            context.drawLayer({.bounds = centred, .shadowReuse = {cache, 1}}, filling(centred));
        });
    };
    ImageCache cache;
    shadowed(0.01, &cache);
    EXPECT_EQ(shadowed(-0.01, &cache), shadowed(-0.01, nullptr));
}

TEST(DrawingContext, ALayerLooksTheSameWhenItsShadowIsBlurredAndWhenItIsReused)
{
    // A reused image lands where a new one would, also where its fraction of a pixel is kept in steps and the
    // shadow's offset puts it half a pixel from the grid.
    for (const QPointF offset : {QPointF(5, 5), QPointF(5.5, 5.5), QPointF(-3.5, 4.25)}) {
        for (const QPointF corner : {QPointF(40.3, 40.1), QPointF(40.7, 39.9), QPointF(-20.999, 40.001)}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset.x() << ", " << offset.y() << " at " << corner.x()
                                            << ", " << corner.y());
            ImageCache cache;
            QPainterPath disc;
            disc.addEllipse(QRectF(corner, QSizeF(39.7, 39.9)));
            const auto shadowed = [&] {
                // A window's pixels, which are opaque.
                QImage image(160, 160, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                DrawingContext context(painter);
                context.setShadow({offset, 8, Qt::green});
                context.drawLayer({.bounds = outset(disc.boundingRect(), 2), .shadowReuse = {&cache, 1}},
                                  [&](DrawingContext &layer) {
                                      layer.fillPath(disc, QColor(200, 40, 90));
                                      layer.strokePath(disc, QColor(250, 250, 250, 160), 3);
                                  });
                painter.end();
                return image;
            };
            const QImage blurred = shadowed();
            EXPECT_EQ(shadowed(), blurred);
        }
    }
}

/// A case of what is drawn, and what it is.
struct Scene
{
    const char *what;
    DrawingContext::Painting paint;
};

/// The pixels of `repainted` as a repaint of only that part leaves them, and as a repaint of the whole image does.
std::pair<QImage, QImage> partAndWhole(const QSize &size, const QRect &repainted, const DrawingContext::Painting &scene)
{
    const auto drawn = [&](const QRect &clip) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(clip);
        DrawingContext context(painter);
        scene(context);
        painter.end();
        return image.copy(repainted);
    };
    return {drawn(repainted), drawn(QRect(QPoint(), size))};
}

QPainterPath curveOf(QPointF start, double length)
{
    QPainterPath curve;
    curve.moveTo(start);
    curve.cubicTo(start + QPointF(length * 0.36, -15), start + QPointF(length * 0.6, 20), start + QPointF(length, 3));
    return curve;
}

TEST(DrawingContext, ALayerThatARepaintCutsShowsWhatARepaintOfAllOfItDoes)
{
    // Places, zooms and widths at which a translucent curve came out a level apart where a repaint's edge cut it, on
    // its left or on its right.
    const auto translucentCurve = [](const QPainterPath &curve, double zoom, double width) {
        return [=](DrawingContext &context) {
            context.painter().scale(zoom, zoom);
            context.painter().setOpacity(0.6);
            context.drawLayer({.bounds = outset(curve.controlPointRect(), 8)},
                              [&](DrawingContext &layer) { layer.strokePath(curve, QColor(200, 40, 90), width); });
        };
    };
    for (const int k : {0, 1, 7, 8, 14, 21, 28, 42}) {
        SCOPED_TRACE(k);
        const QPointF start(10 + k * 0.0731, 30 + k * 0.0137);
        const auto [left, whole] =
            partAndWhole({320, 120}, {20 + k % 50, 0, 250, 120},
                         translucentCurve(curveOf(start, 210), 0.3 + (k % 37) * 0.0213, 1.0 + k % 7));
        EXPECT_EQ(left, whole) << "cut on the left";
    }
    for (const int k : {0, 7}) {
        SCOPED_TRACE(k);
        const QPointF start(10 + k * 0.0731, 30 + k * 0.0137);
        const auto [right, whole] = partAndWhole({1000, 120}, {0, 0, 356, 120},
                                                 translucentCurve(curveOf(start, 900), 0.8 + k * 0.0213, 1.0 + k));
        EXPECT_EQ(right, whole) << "cut on the right";
    }
}

TEST(DrawingContext, ALayerReachingFarBeyondAPartRepaintedShowsThereWhatItShowsInTheWhole)
{
    // A layer's image is cut to what is repainted, so a long curve that stays near the device reaches thousands of
    // pixels beyond the image of a small part: it must still be filled as in the image of the whole.
    QPainterPath wave;
    wave.moveTo(-2300.3, 180.4);
    wave.cubicTo(-1060.3, 1161.8, 1192.2, -430.8, 1500.2, 230.7);
    wave.lineTo(1500.2, 400);
    wave.lineTo(-2300.3, 400);
    wave.closeSubpath();
    const QRectF box = wave.controlPointRect() & QRectF(-2400, -100, 4000, 600);
    const QColor colour(200, 40, 90);
    const auto filled = [&](DrawingContext &layer) { layer.fillPath(wave, colour); };
    const Scene cases[] = {
        {"a translucent layer",
         [&](DrawingContext &context) {
             context.painter().setOpacity(0.6);
             context.drawLayer({.bounds = box}, filled);
         }},
        {"a masked layer",
         [&](DrawingContext &context) {
             context.drawLayer({.bounds = box, .isMasked = true}, [&](DrawingContext &layer) {
                 layer.fillPath(pathOf(box), colour);
                 layer.mask(wave, 5.5, {});
             });
         }},
        {"a shadow",
         [&](DrawingContext &context) {
             context.setShadow({{3.5, 4.25}, 5.5, Qt::black});
             context.drawLayer({.bounds = box}, filled);
         }},
    };
    for (const auto &[what, scene] : cases) {
        for (const QRect &part : {QRect(313, 0, 200, 500), QRect(430, 100, 90, 300)}) {
            const auto [inPart, whole] = partAndWhole({600, 500}, part, scene);
            EXPECT_EQ(largestDifference(inPart, whole), 0) << what << " in " << part.x() << ", " << part.y();
        }
    }
}

TEST(DrawingContext, AWideBlurLooksTheSameInPartOfARepaintAsInTheWhole)
{
    // Worked out on a coarser grid, counted from the corner of the layer's image.
    const QRectF box(-700.3, 40.2, 1400, 300);
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    const auto filled = [&](DrawingContext &layer) { layer.fillPath(ellipse, QColor(200, 40, 90)); };
    for (const double blur : {150.0, 230.0}) {
        const Scene cases[] = {
            {"a translucent shadow",
             [&](DrawingContext &context) {
                 context.painter().setOpacity(0.6);
                 context.setShadow({{5.5, 7.25}, blur, Qt::black});
                 context.drawLayer({.bounds = box}, filled);
             }},
            {"a shadow",
             [&](DrawingContext &context) {
                 context.setShadow({{5.5, 7.25}, blur, Qt::black});
                 context.drawLayer({.bounds = box}, filled);
             }},
            {"a feather",
             [&](DrawingContext &context) {
                 context.drawLayer({.bounds = outset(box, 2 * blur), .isMasked = true}, [&](DrawingContext &layer) {
                     layer.fillPath(pathOf(outset(box, 2 * blur)), QColor(200, 40, 90));
                     layer.mask(ellipse, blur, {});
                 });
             }},
        };
        for (const auto &[what, scene] : cases) {
            const auto [part, whole] = partAndWhole({600, 500}, {313, 0, 200, 500}, scene);
            EXPECT_EQ(part, whole) << what << " blurred by " << blur;
        }
    }
}

TEST(DrawingContext, AWideBlurCutByARepaintFarFromItsEdgesShowsWhatTheWholeDoes)
{
    // Worked out on a coarser grid and scaled up, where an image cut to what a repaint shows, far inside the blurred
    // one, moved where Qt sampled it: a level apart here, and up to 3 on the canvas.
    for (const int k : {0, 11, 13, 14, 15}) {
        QPainterPath outline;
        outline.addRect(QRectF(300 + k * 13.37, 500 + k * 7.91, 420, 610));
        outline = QTransform().translate(510, 952).rotate(33.6).translate(-510, -952).map(outline);
        const auto shadowed = [&](DrawingContext &context) {
            context.setShadow({{25.6872, 70.5749}, 500.312 - k * 11.3, QColor(20, 30, 160, 230)});
            context.drawLayer({.bounds = outline.controlPointRect()},
                              [&](DrawingContext &layer) { layer.fillPath(outline, QColor(200, 40, 90)); });
        };
        for (const QRect &part : {QRect(174, 255, 1749, 381), QRect(611, 0, 700, 900), QRect(0, 833, 1300, 97)}) {
            const auto [inPart, whole] = partAndWhole({2235, 2379}, part, shadowed);
            EXPECT_EQ(largestDifference(inPart, whole), 0) << k << " in " << part.x() << ", " << part.y();
        }
    }
}

TEST(DrawingContext, AMaskErasesAllOfItsLayerOutsideThePathAndNothingBelow)
{
    const QImage image = painted([](DrawingContext &context) {
        context.fillPath(pathOf({0, 0, 10, 10}), Qt::blue);
        context.drawLayer({.isMasked = true}, [](DrawingContext &layer) {
            filling({0, 0, 160, 160})(layer);
            layer.mask(pathOf(square), 6, {});
        });
    });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(alphaAt(image, 150, 150), 0);
    EXPECT_NEAR(alphaAt(image, 80, 60), 112, 12);
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::red));
}

TEST(DrawingContext, LayersLandInPlaceOnAChildWidget)
{
    struct Child : QWidget
    {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            DrawingContext context(painter);
            context.drawLayer({.bounds = square, .isMasked = true}, filling(square));
        }
    };
    QWidget window;
    window.resize(300, 300);
    (new Child(&window))->setGeometry(150, 120, 100, 100);
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    window.render(&image);
    EXPECT_EQ(image.pixelColor(380, 320), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(459, 399), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(379, 320), QColor(Qt::red));
}

TEST(DrawingContext, AbsurdShadowsLeaveTheContentAlone)
{
    for (const double blur : {1e5, 9e7, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        const QImage image = painted([&](DrawingContext &context) {
            context.setShadow({{}, blur, Qt::black});
            context.drawLayer({.bounds = square}, filling(square));
        });
        EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::red));
    }
}

TEST(DrawingContext, ABlurKeptFromARepaintOfAllServesARepaintOfPart)
{
    // A blur is reused at a rounded position after the content moves by a fraction of a pixel, so a repaint of part of
    // the view, whose blur would not be whole, must take the kept one too. Content that reaches beyond the margin that
    // fills are cut at is never blurred whole, and its blur in part comes out a level or two apart.
    const std::pair<QRectF, int> contents[] = {{{-900.3, 40.6, 2400.2, 220.7}, 0}, {{-3000.3, 40.6, 7000.2, 220.7}, 2}};
    for (const auto &[wide, tolerance] : contents) {
        QPainterPath ellipse;
        ellipse.addEllipse(wide);
        for (const double blur : {4.0, 30.0, 150.0}) {
            for (const auto &[what, draw] : cachedBlurs(pathOf(wide), ellipse, blur)) {
                SCOPED_TRACE(testing::Message() << what << " blurred by " << blur << ", " << wide.width() << " wide");
                ImageCache cache;
                const QSize size(600, 420);
                const auto drawn = [&](const QRect &clip, QPointF moved) {
                    QImage image(size, QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setClipRect(clip);
                    DrawingContext context(painter);
                    draw(context, cache, moved);
                    painter.end();
                    return image;
                };
                drawn(QRect(QPoint(), size), {});
                const QPointF moved(0.37, 0.21);
                const QImage whole = drawn(QRect(QPoint(), size), moved);
                const QRect part(313, 0, 60, 420);
                EXPECT_LE(largestDifference(drawn(part, moved).copy(part), whole.copy(part)), tolerance);
            }
        }
    }
}

TEST(DrawingContext, ABlurMadeAgainAfterItsKeptImageWentShowsWhatTheKeptOneDid)
{
    // A kept blur serves the content moved by a fraction of a pixel at a rounded position. One made in its place, when
    // the cache has let it go, must land the same, or a picture kept of the first drawing would differ from a redraw.
    const QRectF box(60.3, 50.6, 300.2, 180.7);
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    for (const double blur : {2.5, 30.0, 150.0}) {
        for (const auto &[what, draw] : cachedBlurs(ellipse, ellipse, blur)) {
            for (const QPointF moved : {QPointF(0.37, 0.21), QPointF(-0.45, 0.3), QPointF(12.6, -7.55)}) {
                SCOPED_TRACE(testing::Message()
                             << what << " blurred by " << blur << " moved by " << moved.x() << ", " << moved.y());
                ImageCache cache;
                const auto drawn = [&](QPointF at) {
                    QImage image(480, 340, QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    DrawingContext context(painter);
                    draw(context, cache, at);
                    painter.end();
                    return image;
                };
                drawn({});
                const QImage reused = drawn(moved);
                cache.clear();
                EXPECT_EQ(largestDifference(drawn(moved), reused), 0);
            }
        }
    }
}

TEST(DrawingContext, APathFarLargerThanTheViewShowsTheSamePixels)
{
    QPainterPath star;
    star.moveTo(80, 10);
    star.lineTo(100, 150);
    star.lineTo(10, 60);
    star.lineTo(150, 60);
    star.lineTo(60, 150);
    star.closeSubpath();
    // Within the view its top is level with y = 60 to 0.016 of a point, which is up to 8 levels of antialiasing at 2x;
    // Qt's own flattening of so large a curve strays further.
    QPainterPath ellipse;
    ellipse.addEllipse(QPointF(80, 2e5 + 60), 2e5, 2e5);
    const QRectF below(-10, 60, 180, 200);
    const QRectF band(-10, 60 - 3.5, 180, 7);

    const QLinearGradient ramp(0, 0, 160, 160);
    const struct
    {
        QPainterPath path;
        double width; ///< No stroke where 0; where negative, what is drawn inside the path.
        QBrush brush;
        double ratio;
        QPainterPath expected; ///< Filled; absent: the path stroked or filled by Qt alone.
    } cases[] = {
        {star, 2e5, Qt::red, 1, {}},
        {star, 3e4, ramp, 2, {}},
        {ellipse, 0, Qt::red, 1, pathOf(below)},
        {ellipse, 0, ramp, 2, pathOf(below)},
        {ellipse, 7, Qt::blue, 1, pathOf(band)},
        {ellipse, -1, Qt::red, 2, pathOf(below)},
    };
    for (const auto &[path, width, brush, ratio, expected] : cases) {
        SCOPED_TRACE(testing::Message() << width << " at " << ratio);
        const QImage drawn = painted(
            [&](DrawingContext &context) {
                if (width > 0)
                    context.strokePath(path, brush, width);
                else if (width < 0)
                    context.drawInside(
                        path, [&](DrawingContext &inside) { inside.fillPath(pathOf(inside.visibleRect()), brush); });
                else
                    context.fillPath(path, brush);
            },
            ratio);
        const QImage reference = painted(
            [&](DrawingContext &context) {
                QPainter &painter = context.painter();
                if (!expected.isEmpty())
                    painter.fillPath(expected, brush);
                else if (width > 0)
                    painter.strokePath(path, solidPen(brush, width));
                else
                    painter.fillPath(path, brush);
            },
            ratio);
        EXPECT_LE(largestDifference(drawn, reference), 8);
    }
}

/// Paths within 160 × 160 points that meet a stroke's hard cases.
struct StrokedPath
{
    const char *what;
    QPainterPath path;
};

std::vector<StrokedPath> strokedPaths()
{
    // Corners of 15°, whose mitre stays within the limit, and of 8°, which is cut off.
    QPainterPath zigzag(QPointF(10.3, 140.2));
    zigzag.lineTo(45.1, 12.4);
    zigzag.lineTo(44.59, 137.4);
    zigzag.lineTo(61.78, 18.64);
    zigzag.lineTo(150.2, 90.7);
    QPainterPath blunt(QPointF(20.5, 80));
    blunt.lineTo(60.25, 30.1);
    blunt.lineTo(130.8, 45.6);
    blunt.lineTo(140.1, 110.3);
    blunt.lineTo(50.4, 135.9);
    blunt.closeSubpath();
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(15.3, 25.6, 127.4, 93.1));
    QPainterPath pentagram(QPointF(80.2, 12.1));
    for (int i = 1; i <= 5; ++i) {
        const double angle = M_PI * 0.8 * i;
        pentagram.lineTo(80.2 + 66 * std::sin(angle), 80.3 - 68.2 * std::cos(angle));
    }
    QPainterPath loop(QPointF(20.1, 140.6));
    loop.cubicTo(190.2, -40.3, -30.7, -40.8, 140.4, 140.2);
    QPainterPath wave(QPointF(5.5, 80.5));
    for (int i = 0; i < 6; ++i)
        wave.cubicTo(5.5 + 25 * i + 8, i % 2 ? 150 : 10, 5.5 + 25 * i + 17, i % 2 ? 150 : 10, 5.5 + 25 * (i + 1), 80.5);
    return {{"an open zigzag of sharp corners", zigzag},
            {"a closed shape of blunt corners", blunt},
            {"a closed curve", ellipse},
            {"a closed path that crosses itself", pentagram},
            {"an open curve that crosses itself", loop},
            {"an open curve of tall arches", wave}};
}

TEST(DrawingContext, AStrokeLooksAsItsOutlineFilledDoesAndAFillAsQtsOwn)
{
    QLinearGradient ramp(0, 0, 160, 160);
    ramp.setColorAt(0, QColor(200, 30, 30));
    ramp.setColorAt(1, QColor(30, 40, 220, 150));
    const struct
    {
        const char *what;
        QBrush brush;
        double opacity;
    } brushes[] = {
        {"opaque", QColor(20, 90, 200), 1},
        {"translucent", QColor(200, 40, 90, 120), 1},
        {"a gradient", ramp, 1},
        {"under opacity", QColor(20, 150, 60), 0.45},
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const double pixels : {0.25, 0.5, 0.8, 1.0, 1.5, 2.0, 3.3, 6.0, 11.5, 20.0}) {
            const double width = pixels / ratio;
            for (const auto &[what, path] : strokedPaths()) {
                for (const auto &[brushName, brush, opacity] : brushes) {
                    SCOPED_TRACE(testing::Message()
                                 << what << ", " << brushName << ", " << pixels << " px at " << ratio << "x");
                    const auto drawn = [&](const std::function<void(DrawingContext &)> &stroke) {
                        QImage image(QSize(160, 160) * ratio, QImage::Format_RGB32);
                        image.setDevicePixelRatio(ratio);
                        image.fill(Qt::white);
                        QPainter painter(&image);
                        DrawingContext context(painter);
                        painter.setOpacity(opacity);
                        stroke(context);
                        painter.end();
                        return image;
                    };
                    const QImage stroked =
                        drawn([&](DrawingContext &context) { context.strokePath(path, brush, width); });
                    const QImage filled = drawn(
                        [&](DrawingContext &context) { context.painter().fillPath(strokedCopy(path, width), brush); });
                    // Qt's fill works in whole numbers, and rounds a little otherwise where several edges meet.
                    EXPECT_LE(largestDifference(stroked, filled), 3);
                    if (pixels == 1.0) {
                        QPainterPath winding = path;
                        winding.setFillRule(Qt::WindingFill);
                        const QImage ours = drawn([&](DrawingContext &context) { context.fillPath(path, brush); });
                        const QImage qts =
                            drawn([&](DrawingContext &context) { context.painter().fillPath(winding, brush); });
                        EXPECT_LE(largestDifference(ours, qts), 3) << "filled";
                    }
                }
            }
        }
    }
}

TEST(DrawingContext, AnEdgeAcrossAnyNumberOfPixelsOfARowFillsAsQtsFillDoes)
{
    // Slivers whose slanted edges cross a row over one pixel or part of one, a few, and about as many as one word of
    // a row's marks holds, from a pixel's middle and from a quarter of one.
    for (const double ratio : {1.0, 2.0}) {
        for (const double start : {1.5, 2.25}) {
            for (const double span : {0.4, 1.3, 2.6, 4.1, 7.7, 60.2, 126.3, 127.6, 140.9}) {
                SCOPED_TRACE(testing::Message() << span << " from " << start << " at " << ratio << "x");
                QPainterPath sliver(QPointF(start, 10));
                sliver.lineTo(start + span, 11);
                sliver.lineTo(start + span, 30);
                sliver.lineTo(start, 29);
                sliver.closeSubpath();
                const QImage ours =
                    painted([&](DrawingContext &context) { context.fillPath(sliver, Qt::blue); }, ratio);
                const QImage qts = painted(
                    [&](DrawingContext &context) { context.painter().fillPath(sliver, QColor(Qt::blue)); }, ratio);
                EXPECT_LE(largestDifference(ours, qts), 3);
            }
        }
    }
}

TEST(DrawingContext, AFillAndAStrokeShowInPartOfARepaintWhatTheyShowInTheWhole)
{
    // Cut by the region being repainted, as a window's repaint is, by a clip, and drawn on an image that lies
    // elsewhere on the device's grid, as a layer's does. Qt works out a gradient along each row from where the row
    // starts, so where that is must not depend on the cut.
    QLinearGradient linear(3.3, 7.1, 151.7, 148.9);
    linear.setColorAt(0, QColor(200, 30, 30, 200));
    linear.setColorAt(1, QColor(30, 40, 220, 120));
    QRadialGradient radial(80, 80, 70, 60, 60);
    radial.setColorAt(0, QColor(200, 30, 30, 160));
    radial.setColorAt(1, QColor(30, 200, 220, 90));
    QConicalGradient conical(80, 80, 30);
    conical.setColorAt(0, QColor(200, 30, 30, 160));
    conical.setColorAt(1, QColor(30, 200, 220, 90));
    const std::vector<std::tuple<const char *, QBrush, QBrush>> brushes{
        {"colours", QColor(30, 200, 90, 100), QColor(200, 40, 90, 140)},
        {"a linear gradient", linear, linear},
        {"a radial gradient", radial, radial},
        {"a conical gradient", conical, conical}};
    // An upright rectangle too, which Qt would fill by a route of its own.
    std::vector<StrokedPath> paths = strokedPaths();
    paths.push_back({"an upright rectangle", QPainterPath()});
    paths.back().path.addRect(QRectF(10.3, 20.6, 130.2, 95.7));
    // And edges that cross a row over many pixels on both sides of a cut, each of which must get its own share.
    paths.push_back({"slivers", QPainterPath()});
    paths.back().path.addPolygon(QPolygonF({QPointF(0, 50), QPointF(150, 51), QPointF(0, 51)}));
    paths.back().path.addPolygon(QPolygonF({QPointF(3.3, 104.1), QPointF(158.2, 103.4), QPointF(60.7, 104.9)}));
    for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
        for (const auto &[what, path] : paths) {
            for (const auto &[brushName, fill, stroke] : brushes) {
                for (const double width : {0.4, 1.0, 2.7}) {
                    SCOPED_TRACE(testing::Message()
                                 << what << ", " << brushName << ", " << width << " at " << ratio << "x");
                    const auto drawn = [&](const QRegion &repainted, const std::optional<QRect> &clip, QPoint origin) {
                        QImage image(QSize(160, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::white);
                        if (!repainted.isEmpty())
                            image.paintEngine()->setSystemClip(repainted);
                        QPainter painter(&image);
                        painter.translate(-origin);
                        painter.scale(ratio, ratio);
                        if (clip)
                            painter.setClipRect(
                                QRectF(QPointF(clip->topLeft() + origin) / ratio, QSizeF(clip->size()) / ratio));
                        DrawingContext context(painter);
                        context.fillPath(path, fill);
                        context.strokePath(path, stroke, width);
                        painter.end();
                        image.paintEngine()->setSystemClip({});
                        return image;
                    };
                    const QImage whole = drawn({}, {}, {});
                    const QRect part(QPoint(37, 29) * ratio, QSize(61, 83) * ratio);
                    const QRegion parts = QRegion(part) + QRect(QPoint(5, 100) * ratio, QSize(140, 7) * ratio);
                    for (const QRect &rect : parts)
                        EXPECT_EQ(drawn(parts, {}, {}).copy(rect), whole.copy(rect)) << "repainted in part";
                    EXPECT_EQ(drawn({}, part, {}).copy(part), whole.copy(part)) << "clipped";
                    const QPoint origin(17, -23);
                    EXPECT_EQ(drawn({}, {}, origin).copy(part.translated(-origin)), whole.copy(part)) << "moved";
                }
            }
        }
    }
}

TEST(DrawingContext, AnUprightRectangleShowsInPartOfARepaintWhatItShowsInTheWhole)
{
    // Edges that fall within the first or the last column or row of the part repainted, at whole and fractional
    // scales, in a repaint cut by its region, by a clip on the device's pixels and by one in points. The rectangles,
    // given in the view, lie on a page zoomed as a canvas zooms, so that their ends in the page's points are no round
    // figures. Qt's own fill of one that reaches past the part works out where the cut falls from its ends, and for
    // the last two falls short of the part's last column by a level: the one at 330.55 at 1, 1.25 and 2, the one at
    // 379.05 at 1.5 and 3.
    const QRect points(257, 40, 123, 41);
    constexpr double zoom = 0.7;
    const QRectF rectangles[] = {{379.7, 20.25, 80.1, 60.6},
                                 {300.4, 20.75, 79.5, 59.9},
                                 {330.3, 40.6, 60.35, 39.5},
                                 {330.55, 20.25, 122.6, 60.6},
                                 {379.05, 20.25, 104, 60.6}};
    for (const QColor &colour : {QColor(30, 120, 200), QColor(30, 120, 200, 170)}) {
        for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            for (const QRectF &rectangle : rectangles) {
                SCOPED_TRACE(testing::Message() << rectangle.x() << ", " << rectangle.y() << " in alpha "
                                                << colour.alpha() << " at " << ratio << "x");
                // The device pixels that lie wholly inside the points.
                const QRect part(QPoint(int(std::ceil(points.left() * ratio)), int(std::ceil(points.top() * ratio))),
                                 QPoint(int(std::floor((points.right() + 1) * ratio)) - 1,
                                        int(std::floor((points.bottom() + 1) * ratio)) - 1));
                const auto drawn = [&](const QRegion &repainted, const std::optional<QRectF> &clip) {
                    QImage image(QSize(500, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    if (!repainted.isEmpty())
                        image.paintEngine()->setSystemClip(repainted);
                    QPainter painter(&image);
                    painter.scale(ratio, ratio);
                    if (clip)
                        painter.setClipRect(*clip);
                    painter.scale(zoom, zoom);
                    DrawingContext context(painter);
                    context.fillPath(pathOf(QRectF(rectangle.topLeft() / zoom, rectangle.bottomRight() / zoom)),
                                     colour);
                    painter.end();
                    image.paintEngine()->setSystemClip({});
                    return image.copy(part);
                };
                const QImage whole = drawn({}, {});
                EXPECT_EQ(drawn(part, {}), whole) << "repainted in part";
                EXPECT_EQ(drawn({}, QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio)), whole)
                    << "clipped on the device's pixels";
                EXPECT_EQ(drawn({}, QRectF(points)), whole) << "clipped in points";
            }
        }
    }
}

TEST(DrawingContext, AnUprightRectangleCutByARepaintShowsInItWhatItShowsInTheWhole)
{
    // Zoomed and scrolled, reaching past the part repainted on both sides, as on a canvas at 2x, where the part ends at
    // the device's edge, and at 1x, where it ends inside. Qt's own fill of such a rectangle now and then leaves the
    // part's last column a level apart; the others lie about them at other scales and places.
    struct Case
    {
        QTransform transform;
        QRectF rectangle;
        QSize size;
        QRect part;
    };
    const QTransform atTwice(2.60635, 0, 0, 2.60635, -1795.2, -771.451);
    const QTransform atOnce(1.4534017003008972, 0, 0, 1.4534017003008972, -836.07487710579426, -518.0665491375031);
    std::vector<Case> cases{
        {atTwice, atTwice.inverted().mapRect(QRectF(QPointF(969.7167, 1187.6146), QPointF(1879.8354, 1719.9253))),
         QSize(1608, 1546), QRect(1420, 1300, 188, 84)},
        {atOnce, QRectF(278.82821543604911, 492.86589897867918, 605.71172146918366, 204.82182381032555),
         QSize(821, 802), QRect(75, 309, 351, 28)}};
    QRandomGenerator random(5);
    for (int i = 0; i < 200; ++i) {
        const double scale = 0.3 + random.bounded(3.0);
        const QTransform transform(scale, 0, 0, scale, -random.bounded(2000.0), -random.bounded(1000.0));
        const double left = 10 + random.bounded(100.0);
        const QRectF onDevice(left, 10.3 + random.bounded(1.0), 390 - left + random.bounded(4.0), 60.6);
        const int partLeft = 150 + int(random.bounded(200));
        cases.push_back({transform, transform.inverted().mapRect(onDevice), QSize(400, 100),
                         QRect(QPoint(partLeft, 0), QPoint(399 - int(random.bounded(40)), 99))});
    }
    for (const auto &[transform, rectangle, size, part] : cases) {
        const auto drawn = [&](const QRegion &repainted) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x2d, 0x30, 0x39));
            if (!repainted.isEmpty())
                image.paintEngine()->setSystemClip(repainted);
            QPainter painter(&image);
            painter.setTransform(transform);
            DrawingContext context(painter);
            context.fillPath(pathOf(rectangle), QColor::fromRgba(0xe52fdc86));
            painter.end();
            image.paintEngine()->setSystemClip({});
            return image;
        };
        const QRectF onDevice = transform.mapRect(rectangle);
        EXPECT_EQ(drawn(part).copy(part), drawn({}).copy(part))
            << "A rectangle from " << onDevice.left() << " to " << onDevice.right() << " at " << transform.m11();
    }
}

/// The subpaths of `path` closed and joined into one by lines from the start of each to the next and back, which
/// cancel: a path that no thread can share out.
QPainterPath asOneSubpath(const QPainterPath &path)
{
    QPainterPath one;
    std::vector<QPointF> starts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            if (!starts.empty())
                one.lineTo(starts.back());
            starts.push_back(element);
            starts.size() == 1 ? one.moveTo(element) : one.lineTo(element);
        } else if (element.isLineTo()) {
            one.lineTo(element);
        } else if (element.isCurveTo()) {
            one.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    if (!starts.empty())
        one.lineTo(starts.back());
    for (auto start = starts.rbegin(); start != starts.rend(); ++start)
        one.lineTo(*start);
    return one;
}

TEST(DrawingContext, ALargePathSharedOutAmongThreadsShowsWhatItDoesWhole)
{
    // Letters across a screen are outlined a few at a time on several threads, and their outline, filled, by one.
    QFont font("DejaVu Sans");
    font.setPixelSize(90);
    QPainterPath letters;
    letters.addText(20, 200, font, "Outlined letters,");
    letters.addText(20, 400, font, "as on a slide");
    for (const double ratio : {1.0, 2.0}) {
        const auto drawn = [&](const std::function<void(DrawingContext &)> &paint) {
            QImage image(QSize(960, 540) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(ratio, ratio);
            DrawingContext context(painter);
            paint(context);
            return image;
        };
        for (const double width : {0.7, 3.2}) {
            SCOPED_TRACE(testing::Message() << width << " at " << ratio << "x");
            const QColor colour(200, 40, 90, 140);
            EXPECT_EQ(drawn([&](DrawingContext &context) { context.strokePath(letters, colour, width); }),
                      drawn([&](DrawingContext &context) {
                          const QPainterPath outline = strokedCopy(letters, width);
                          context.fillPath(asOneSubpath(outline), colour);
                      }));
        }
        // A long open subpath, added a run of its elements at a time, is closed as the same subpath closed is.
        QPainterPath open(QPointF(20, 500));
        for (int i = 1; i <= 3000; ++i)
            open.lineTo(20 + 0.3 * i, 500 - 400 * std::abs(std::sin(i * 0.05)));
        QPainterPath closed = open;
        closed.closeSubpath();
        const QColor colour(30, 200, 90, 100);
        EXPECT_EQ(drawn([&](DrawingContext &context) { context.fillPath(open, colour); }),
                  drawn([&](DrawingContext &context) { context.fillPath(closed, colour); }))
            << "open at " << ratio << "x";
    }
}

TEST(DrawingContext, ALargeOutlineSharedOutAmongThreadsShowsWhatItsStripsShow)
{
    // A star across a screen is swept by several threads at once, and a strip of it by one alone. So are lines from
    // side to side, stroked one right after another, opaque and translucent, whose pixels are blended as their levels
    // are worked out where nothing cuts the screen, and a row at a time where a strip does.
    const QPainterPath star = test::star({480, 270}, 260.7, 60.3, 40);
    std::vector<QPainterPath> lines;
    for (int i = 0; i < 120; ++i) {
        QPainterPath line(QPointF(0, (i * 173) % 540 + 0.3));
        line.lineTo(960, (i * 311) % 540 + 0.7);
        lines.push_back(line);
    }
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << ratio << "x");
        const QSize size = QSize(960, 540) * ratio;
        const auto drawn = [&](const QRegion &repainted) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            if (!repainted.isEmpty())
                image.paintEngine()->setSystemClip(repainted);
            QPainter painter(&image);
            painter.scale(ratio, ratio);
            DrawingContext context(painter);
            context.fillPath(star, QColor(30, 200, 90, 100));
            context.strokePath(star, QColor(200, 40, 90, 140), 1.3);
            for (size_t i = 0; i < lines.size(); ++i)
                context.strokePath(lines[i], i % 2 ? QColor(20, 60, 200) : QColor(200, 120, 20, 150), 0.5 + i % 4);
            painter.end();
            image.paintEngine()->setSystemClip({});
            return image;
        };
        const QImage whole = drawn({});
        for (int top = 0; top < size.height(); top += 40) {
            const QRect strip(0, top, size.width(), 40);
            ASSERT_EQ(drawn(strip).copy(strip), whole.copy(strip)) << "rows from " << top;
        }
    }
}

TEST(DrawingContext, AFilledPixelTakesTheLevelOfTheShareOfItThatIsInside)
{
    // Rectangles whose sides lie on a grid of 1/64 pixel cover each pixel by an exact share, whose level is the
    // share in 256ths, rounded down: a pixel inside more than once is still covered once.
    struct Piece
    {
        QRectF rect;
        bool isReversed;
    };
    std::vector<Piece> stripes;
    for (int i = 0; i < 9; ++i)
        stripes.push_back({QRectF(2.25 + 1.25 * i, 1.5, 0.5 + 0.125 * (i % 4), 9.375), i % 3 == 1});
    const QRectF wide(2.25, 1.5, 13.25, 6.125);
    const QRectF outer(1.5, 1.25, 21, 12.5), inner(5.25, 3.5, 6.5, 5.75);
    const struct
    {
        const char *what;
        std::vector<Piece> pieces;
    } cases[] = {
        {"a rectangle at fractions of a pixel", {{wide, false}}},
        {"the rectangle wound the other way", {{wide, true}}},
        {"narrow stripes of either winding side by side", stripes},
        {"a rectangle inside another, wound the same way", {{outer, false}, {inner, false}}},
        {"a rectangle that cuts a hole into another", {{outer, false}, {inner, true}}},
        {"two rectangles that share a side",
         {{QRectF(2.75, 2.5, 7.75, 4), false}, {QRectF(10.5, 2.5, 9.25, 4), false}}},
        {"a rectangle and its reverse, which cancel", {{wide, false}, {wide, true}}},
    };
    const auto overlap = [](const QRectF &rect, int x, int y) {
        const double across = std::max(0.0, std::min(rect.right(), x + 1.0) - std::max(rect.left(), double(x)));
        const double down = std::max(0.0, std::min(rect.bottom(), y + 1.0) - std::max(rect.top(), double(y)));
        return across * down;
    };
    for (const auto &[what, pieces] : cases) {
        SCOPED_TRACE(what);
        // With a corner in the middle of the top, so that the path is no upright rectangle, which Qt fills where the
        // rasteriser does not serve.
        QPainterPath path;
        for (const auto &[rect, isReversed] : pieces) {
            QPolygonF corners({QPointF(rect.center().x(), rect.top()), rect.topRight(), rect.bottomRight(),
                               rect.bottomLeft(), rect.topLeft()});
            if (isReversed)
                std::reverse(corners.begin(), corners.end());
            path.addPolygon(corners);
            path.closeSubpath();
        }
        const QImage image = painted([&](DrawingContext &context) { context.fillPath(path, Qt::white); });
        int wrong = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                double share = 0;
                for (const auto &[rect, isReversed] : pieces)
                    share += (isReversed ? -1 : 1) * overlap(rect, x, y);
                const int expected = std::min(int(std::floor(std::abs(share) * 256)), 255);
                if (qAlpha(image.pixel(x, y)) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << qAlpha(image.pixel(x, y)) << " for "
                                  << expected;
            }
        }
    }
}

TEST(ImageCache, TheLeastRecentlyUsedImageOfAnyCacheMakesRoom)
{
    const QImage large(4096, 3000, QImage::Format_ARGB32);
    {
        ImageCache first, second, third;
        first.insert(1, large);
        second.insert(1, large);
        first.find(1);
        third.insert(1, large);
        EXPECT_FALSE(first.find(1).isNull());
        EXPECT_TRUE(second.find(1).isNull());
        EXPECT_LE(ImageCache::statistics().bytes, ImageCache::budgetInBytes);

        for (const size_t key : {1, 2, 2, 3})
            second.insert(key, QImage(1, 1, QImage::Format_ARGB32));
        EXPECT_TRUE(second.find(1).isNull());
        EXPECT_FALSE(second.find(2).isNull());
    }
    EXPECT_EQ(ImageCache::statistics().bytes, 0);
}

TEST(ImageCache, ATakenImageIsUnsharedAndOutOfTheBudgetUntilItIsPutBack)
{
    ImageCache cache;
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::red);
    cache.insert(1, image);
    image = {};
    const qsizetype bytes = ImageCache::statistics().bytes;
    const quint64 insertions = ImageCache::statistics().insertions;

    QImage taken = cache.take(1);
    EXPECT_TRUE(cache.find(1).isNull());
    EXPECT_EQ(ImageCache::statistics().bytes, bytes - taken.sizeInBytes());
    const uchar *pixels = taken.constBits();
    taken.fill(Qt::blue);
    EXPECT_EQ(taken.constBits(), pixels) << "drawn into without a copy";

    cache.insert(1, taken);
    EXPECT_EQ(cache.find(1).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(ImageCache::statistics().bytes, bytes);
    EXPECT_EQ(ImageCache::statistics().insertions, insertions) << "putting it back";
    cache.insert(2, taken);
    EXPECT_EQ(ImageCache::statistics().insertions, insertions + 1);
    EXPECT_TRUE(cache.take(3).isNull());
}

TEST(PathGeometry, TheTightBoxReachesTheApexOfASymmetricArch)
{
    QPainterPath arch(QPointF(0.1, 100.1));
    arch.cubicTo(30.1, 0.1, 70.1, 0.1, 100.1, 100.1);
    EXPECT_NEAR(tightBoundingRect(arch).top(), 25.1, 1e-9);
    EXPECT_NEAR(tightBoundingRect(arch).width(), 100, 1e-9);
}

TEST(PathGeometry, StrokesHaveFlatCapsMitredCornersAndNoHairline)
{
    QPainterPath corner(QPointF(0, 0));
    corner.lineTo(50, 0);
    corner.lineTo(50, 50);
    const QPainterPath stroke = strokedCopy(corner, 10);
    EXPECT_EQ(tightBoundingRect(stroke), QRectF(0, -5, 55, 55));
    EXPECT_TRUE(windingContains(stroke, {54.5, -4.5}));
    EXPECT_TRUE(strokedCopy(corner, 0).isEmpty());
    EXPECT_EQ(alphaAt(painted([](DrawingContext &c) { c.strokePath(pathOf(square), Qt::red, 0); }), 40, 60), 0);
}

} // namespace
} // namespace qz
