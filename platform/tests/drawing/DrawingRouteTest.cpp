#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingInternals.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/tests/Levels.h>
#include <platform/tests/drawing/Star.h>

#include <QBuffer>
#include <QFont>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qz {
namespace {

/// What a paint engine was asked to draw: outlines, and images of any kind.
struct Drawn
{
    int paths = 0;
    int images = 0;
    QRectF extent = {}; ///< Of the outlines on the device.
};

/// A device that keeps nothing but counts what it is asked to draw, as an engine of its own kind does.
class CountingDevice : public QPaintDevice
{
public:
    explicit CountingDevice(const QSize &size)
        : m_size(size)
    {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const Drawn &drawn() const { return m_engine.drawn; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine()
            : QPaintEngine(AllFeatures)
        {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        Type type() const override { return User; }
        void drawPath(const QPainterPath &path) override
        {
            const QRectF onDevice = transform.mapRect(path.controlPointRect());
            drawn.extent = drawn.paths++ == 0 ? onDevice : united(drawn.extent, onDevice);
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++drawn.paths; }
        void drawRects(const QRectF *, int count) override { drawn.paths += count; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++drawn.images; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            ++drawn.images;
        }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++drawn.images; }

        QTransform transform;
        Drawn drawn;
    };

    mutable Engine m_engine;
    QSize m_size;
};

/// Stars, outlined letters and curves, filled and stroked in colours and gradients, as a slide of 960 × 540 points
/// shows them.
void drawSlide(DrawingContext &context)
{
    const QPainterPath star = test::star({200, 200}, 150.7, 60.3, 10);
    QFont font("DejaVu Sans");
    font.setPixelSize(90);
    QPainterPath letters;
    letters.addText(380, 200, font, "Outlined");
    QPainterPath wave(QPointF(40, 450));
    for (int i = 0; i < 8; ++i)
        wave.cubicTo(40 + 110 * i + 30, i % 2 ? 520 : 380, 40 + 110 * i + 80, i % 2 ? 520 : 380, 40 + 110 * (i + 1),
                     450);
    QLinearGradient ramp(0, 0, 960, 540);
    ramp.setColorAt(0, QColor(200, 30, 30));
    ramp.setColorAt(1, QColor(30, 40, 220, 150));

    context.fillPath(star, QColor(30, 200, 90));
    context.strokePath(star, QColor(20, 60, 200), 6);
    context.fillPath(letters, ramp);
    context.strokePath(letters, QColor(200, 40, 90, 140), 1.5);
    context.strokePath(wave, ramp, 12);
    context.strokePath(wave, QColor(250, 250, 250), 0.8);
    // An opaque layer without a shadow is painted straight on the device.
    context.drawLayer({}, [&](DrawingContext &layer) { layer.fillPath(star.translated(500, 150), Qt::black); });
}

using Scene = std::function<void(DrawingContext &)>;

/// Paints a slide through a drawing context, scaled onto `device`.
void paintSlide(QPaintDevice &device, const Scene &scene = drawSlide)
{
    QPainter painter(&device);
    const double scale = std::min(device.width() / 960.0, device.height() / 540.0);
    painter.scale(scale, scale);
    DrawingContext context(painter);
    scene(context);
}

/// The streams of a PDF file, inflated where they are compressed.
QList<QByteArray> pdfStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        at += qsizetype(sizeof "stream\n") - 1;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        QByteArray content = pdf.mid(at, end - at);
        if (pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) {
            // qUncompress wants the length up front, and grows its buffer past one that is too short.
            content.prepend(QByteArray("\x00\x00\x10\x00", 4));
            content = qUncompress(content);
        }
        streams.push_back(content);
        at = end + qsizetype(sizeof "endstream") - 1;
    }
    return streams;
}

Drawn drawnOnPdf(const Scene &scene = drawSlide)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        paintSlide(writer, scene);
    }
    Drawn drawn;
    // Object dictionaries are never compressed; drawing operators are, in content streams.
    drawn.images = int(bytes.count("/Subtype /Image"));
    for (const QByteArray &stream : pdfStreams(bytes)) {
        for (const QByteArray &line : stream.split('\n')) {
            if (line.endsWith(" m"))
                ++drawn.paths;
        }
    }
    return drawn;
}

/// What an SVG generator writes of `draw` on an image of `size`, with `viewBox` where one is given.
QByteArray svgOf(QSize size, const std::function<void(QPaintDevice &)> &draw, const QRect &viewBox = {})
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        if (!viewBox.isNull())
            generator.setViewBox(viewBox);
        draw(generator);
    }
    return bytes;
}

Drawn drawnOnSvg(const Scene &scene = drawSlide)
{
    const QByteArray bytes = svgOf({960, 540}, [&](QPaintDevice &device) { paintSlide(device, scene); });
    return {int(bytes.count("<path")), int(bytes.count("<image"))};
}

Drawn drawnOnPicture(const Scene &scene = drawSlide)
{
    QPicture picture;
    paintSlide(picture, scene);
    CountingDevice device({960, 540});
    QPainter painter(&device);
    picture.play(&painter);
    painter.end();
    return device.drawn();
}

Drawn drawnOnAnotherEngine(const Scene &scene = drawSlide)
{
    CountingDevice device({960, 540});
    paintSlide(device, scene);
    return device.drawn();
}

TEST(DrawingRoute, VectorDevicesGetOutlinesAndNoImages)
{
    const struct
    {
        const char *device;
        std::function<Drawn(const Scene &)> drawn;
        bool keepsClips = true;
    } devices[] = {
        {"a PDF", drawnOnPdf},
        {"an SVG image", drawnOnSvg, DrawingInternals::svgKeepsClips()},
        {"a recording", drawnOnPicture},
        {"an engine of another kind", drawnOnAnotherEngine},
    };
    QPainterPath frame;
    frame.addEllipse(QRectF(100, 80, 600, 380));
    QImage translucent(40, 30, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(QColor(0, 0, 0, 100));
    const struct
    {
        const char *name;
        Scene scene;
        bool isShadowed; ///< Draws as many images as one translucent image takes on the device, and no more.
        bool isClipped;  ///< Is drawn as one image where the device keeps no clip.
    } scenes[] = {
        {"a slide", drawSlide, false, false},
        {"a slide inside an outline", [&](DrawingContext &context) { context.drawInside(frame, drawSlide); }, false,
         true},
        {"a slide in a layer with a shadow",
         [&](DrawingContext &context) {
             context.setShadow({{8, 6}, 10, QColor(0, 0, 0, 120)});
             context.drawLayer({QRectF(0, 0, 960, 540)}, drawSlide);
         },
         true, false},
    };
    for (const auto &[device, drawn, keepsClips] : devices) {
        SCOPED_TRACE(device);
        const int perImage =
            drawn([&](DrawingContext &context) { context.painter().drawImage(0, 0, translucent); }).images;
        ASSERT_GE(perImage, 1);
        for (const auto &[name, scene, isShadowed, isClipped] : scenes) {
            SCOPED_TRACE(name);
            const Drawn ours = drawn(scene);
            if (isClipped && !keepsClips) {
                EXPECT_EQ(ours.images, perImage);
                continue;
            }
            EXPECT_EQ(ours.images, isShadowed ? perImage : 0);
            // One at least for each fill and stroke.
            EXPECT_GE(ours.paths, 7);
        }
    }
}

TEST(DrawingRoute, WhatADeviceShowsBeyondItsSizeIsKept)
{
    // Drawn in the device's own coordinates, up to 9,000 of them.
    const auto drawShape = [](QPaintDevice &device) {
        QPainter painter(&device);
        DrawingContext context(painter);
        QPainterPath triangle(QPointF(10, 10));
        triangle.lineTo(9000, 100);
        triangle.lineTo(100, 5000);
        triangle.closeSubpath();
        context.fillPath(triangle, QColor(30, 200, 90));
        context.strokePath(triangle, QColor(20, 60, 200), 20);
    };
    const struct
    {
        const char *device;
        std::function<Drawn()> drawn;
        double right; ///< Where the outlines reach on the device that they end up on.
    } devices[] = {
        {"an SVG image whose view box holds ten times its size",
         [&] {
             QSvgRenderer renderer(svgOf({960, 540}, drawShape, QRect(0, 0, 9600, 5400)));
             CountingDevice device({960, 540});
             QPainter painter(&device);
             renderer.render(&painter);
             painter.end();
             return device.drawn();
         },
         900},
        {"a device of no size",
         [&] {
             CountingDevice device({0, 0});
             drawShape(device);
             return device.drawn();
         },
         9000},
    };
    for (const auto &[device, drawn, right] : devices) {
        SCOPED_TRACE(device);
        EXPECT_GE(drawn().extent.right(), right);
    }
}

/// The most that any channel of a pixel differs by, and how many pixels differ from white in `a`.
struct Comparison
{
    int largestDifference = 0;
    int changed = 0;
};

Comparison compared(const QImage &a, const QImage &b)
{
    Comparison comparison;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            comparison.largestDifference = std::max(comparison.largestDifference, test::channelDifference(p, q));
            comparison.changed += p != qRgb(255, 255, 255);
        }
    }
    return comparison;
}

QImage drawn(const QTransform &transform, const std::function<void(QPainter &)> &paint)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    paint(painter);
    return image;
}

TEST(DrawingRoute, APerspectiveWhoseHorizonCrossesThePathDrawsAsQtDoes)
{
    // Everything left of x = -100 lies behind the eye.
    const QTransform perspective(1, 0, 0.01, 0, 1, 0, 0, 0, 1);
    QPainterPath rectangle;
    rectangle.addRect(QRectF(-150, 20, 230, 60));
    QPainterPath star(QPointF(-120, 50));
    star.lineTo(70, 10);
    star.lineTo(20, 90);
    star.lineTo(-20, 5);
    star.lineTo(60, 70);
    star.closeSubpath();
    const QColor dark(20, 30, 90);
    const struct
    {
        const char *what;
        QPainterPath path;
        double width; ///< No stroke where 0.
    } cases[] = {
        {"a filled rectangle", rectangle, 0},
        {"a stroked rectangle", rectangle, 3},
        {"a wide stroke", star, 40},
    };
    for (const auto &[what, path, width] : cases) {
        SCOPED_TRACE(what);
        const QImage ours = drawn(perspective, [&](QPainter &painter) {
            DrawingContext context(painter);
            width > 0 ? context.strokePath(path, dark, width) : context.fillPath(path, dark);
        });
        const QImage qts = drawn(perspective, [&](QPainter &painter) {
            width > 0 ? painter.strokePath(path, solidPen(dark, width)) : painter.fillPath(path, dark);
        });
        const Comparison comparison = compared(ours, qts);
        EXPECT_LE(comparison.largestDifference, 3);
        EXPECT_NEAR(comparison.changed, compared(qts, ours).changed, 2);
    }
}

TEST(DrawingRoute, AStrokeReachingFarBeyondTheDeviceDrawsWhatShows)
{
    QPainterPath line(QPointF(10, 50));
    line.lineTo(90, 50);
    line.lineTo(1.01e8, 60);
    // Its corner where it starts and ends shows.
    QPainterPath triangle(QPointF(30, 30));
    triangle.lineTo(70, 40);
    triangle.lineTo(1e9, 2e9);
    triangle.closeSubpath();
    // It crosses the view three times, each time along a level line to within 10^-3 of a pixel, which Qt's own
    // stroke of the curve strays far from.
    QPainterPath curve(QPointF(10, 20));
    curve.cubicTo(3e8, 20, -3e8, 80, 90, 80);
    QPainterPath alongCurve(QPointF(10, 20));
    alongCurve.lineTo(3000, 20);
    alongCurve.moveTo(3000, 50);
    alongCurve.lineTo(-3000, 50);
    alongCurve.moveTo(-3000, 80);
    alongCurve.lineTo(90, 80);
    const struct
    {
        const char *what;
        QPainterPath path;
        QPainterPath shown; ///< What Qt's stroke of it shows.
        int changed;
    } cases[] = {
        {"a line", line, line, 360},
        {"a closed triangle", triangle, triangle, 989},
        {"a curve", curve, alongCurve, 1120},
    };
    for (const auto &[what, path, shown, changed] : cases) {
        SCOPED_TRACE(what);
        const QImage ours =
            drawn({}, [&](QPainter &painter) { DrawingContext(painter).strokePath(path, Qt::black, 4); });
        const QImage qts = drawn({}, [&](QPainter &painter) { painter.strokePath(shown, solidPen(Qt::black, 4)); });
        const Comparison comparison = compared(ours, qts);
        EXPECT_LE(comparison.largestDifference, 3);
        EXPECT_NEAR(comparison.changed, changed, changed / 50);
    }
}

TEST(DrawingRoute, AShapeInLargeUnitsScaledDownDrawsAsInSmallUnits)
{
    // Within 100 units, or within 10^9 units scaled by 10^-7 onto the same pixels, turned a little.
    QPainterPath shape(QPointF(10.3, 80.2));
    for (int i = 1; i <= 5; ++i) {
        const double angle = M_PI * 0.8 * i;
        shape.lineTo(50 + 35 * std::sin(angle), 50 - 35 * std::cos(angle));
    }
    shape.closeSubpath();
    shape.moveTo(5, 90);
    shape.cubicTo(30, 60, 60, 120, 95, 85);
    shape.cubicTo(60, 20, 40, 70, 5, 90);
    constexpr double unitsToPixels = 1e-7;
    const QPainterPath large = QTransform::fromScale(1 / unitsToPixels, 1 / unitsToPixels).map(shape);
    const QTransform turn = QTransform().translate(50, 50).rotate(3).translate(-50, -50);
    const QColor colour(200, 40, 90, 200);
    const auto paint = [&](double scale, const std::function<void(QPainter &)> &draw) {
        return drawn(turn, [&](QPainter &painter) {
            painter.scale(scale, scale);
            draw(painter);
        });
    };
    const QImage filled =
        paint(unitsToPixels, [&](QPainter &painter) { DrawingContext(painter).fillPath(large, colour); });
    EXPECT_EQ(filled, paint(1, [&](QPainter &painter) { DrawingContext(painter).fillPath(shape, colour); }));
    EXPECT_GT(compared(filled, filled).changed, 1000);
    // Qt's stroker lays a curve's outline closer to it the larger the units are, so a stroke is held against that
    // outline in the same units.
    for (const double width : {0.7, 3.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << "stroked " << width << " px");
        const double largeWidth = width / unitsToPixels;
        const QImage stroked = paint(
            unitsToPixels, [&](QPainter &painter) { DrawingContext(painter).strokePath(large, colour, largeWidth); });
        const QImage outline = paint(unitsToPixels, [&](QPainter &painter) {
            painter.fillPath(QPainterPathStroker(solidPen(colour, largeWidth)).createStroke(large), colour);
        });
        const Comparison comparison = compared(stroked, outline);
        EXPECT_GT(comparison.changed, 300);
        EXPECT_LE(comparison.largestDifference, 3);
    }
}

TEST(DrawingRoute, ContentInsideAnOutlineShowsOnlyInsideItOnEveryDevice)
{
    // A frame with a hole, which its own fill rule leaves out, under a clip that leaves out its left part.
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(20, 20, 160, 160);
    frame.addRect(70, 70, 60, 60);
    const auto drawFrame = [&](QPaintDevice &device, double opacity) {
        QPainter painter(&device);
        painter.setClipRect(QRect(50, 0, 150, 200));
        painter.setOpacity(opacity);
        DrawingContext context(painter);
        context.drawInside(frame, [](DrawingContext &inside) {
            // Two pieces over each other, which a translucent painter shows as one.
            QPainterPath all;
            all.addRect(0, 0, 200, 200);
            QPainterPath line(QPointF(0, 100));
            line.lineTo(200, 100);
            inside.fillPath(all, QColor(200, 0, 0));
            inside.strokePath(line, QColor(200, 0, 0), 10);
        });
    };
    const auto blank = [] {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    };
    const struct
    {
        const char *device;
        std::function<QImage(double)> shown;
    } devices[] = {
        {"pixels",
         [&](double opacity) {
             QImage image = blank();
             drawFrame(image, opacity);
             return image;
         }},
        {"a recording played back",
         [&](double opacity) {
             QPicture picture;
             drawFrame(picture, opacity);
             QImage image = blank();
             QPainter painter(&image);
             picture.play(&painter);
             return image;
         }},
        {"an SVG image drawn",
         [&](double opacity) {
             QImage image = blank();
             QSvgRenderer renderer(svgOf(
                 {200, 200}, [&](QPaintDevice &device) { drawFrame(device, opacity); }, QRect(0, 0, 200, 200)));
             QPainter painter(&image);
             renderer.render(&painter);
             return image;
         }},
    };
    for (const auto &[device, shown] : devices) {
        SCOPED_TRACE(device);
        for (const double opacity : {1.0, 0.5}) {
            SCOPED_TRACE(opacity);
            const QImage image = shown(opacity);
            const QColor inside = image.pixelColor(160, 40);
            EXPECT_EQ(inside, opacity == 1 ? QColor(200, 0, 0) : QColor(228, 128, 128));
            // Where the two pieces lie over each other, as where one does.
            EXPECT_EQ(image.pixelColor(160, 100), inside);
            for (const QPoint outside : {QPoint(100, 100), QPoint(30, 40), QPoint(190, 40), QPoint(160, 190)})
                EXPECT_EQ(image.pixelColor(outside), QColor(Qt::white)) << outside.x() << ',' << outside.y();
        }
    }
}

} // namespace
} // namespace qz
