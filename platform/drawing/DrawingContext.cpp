#include <platform/Rect.h>
#include <platform/drawing/BlendKernels.h>
#include <platform/drawing/Blur.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingInternals.h>
#include <platform/drawing/DrawingPool.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/drawing/Rasteriser.h>

#include <QBuffer>
#include <QHashFunctions>
#include <QPaintEngine>
#include <QSvgGenerator>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qz {
namespace {

constexpr QPainter::RenderHints qualityHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;

/// Stands in for the size of a device that has none, such as a QPicture.
constexpr QRect sizelessDeviceRect(0, 0, 4096, 4096);

// A blur is worked out on a coarser grid when it is wider or covers more than this, which caps its cost ...
constexpr double widestBlurInPixels = 96;
constexpr double largestBlurredArea = 3e6;
// ... but never on one so coarse that scaling the result up would show.
constexpr double narrowestReducedBlur = 6;
/// Under this blur the eye sees where within a pixel an edge lies, so the image is not reused at another fraction.
constexpr double sharpBlurInPixels = 1;

QRectF scaledDown(const QRectF &rect, double reduction)
{
    return {rect.topLeft() / reduction, rect.size() / reduction};
}

double area(const QRectF &rect)
{
    return rect.width() * rect.height();
}

QPointF fraction(QPointF point)
{
    return {point.x() - std::floor(point.x()), point.y() - std::floor(point.y())};
}

/// How far `point` lies from the nearest point of a grid of `step`.
QPointF offGrid(QPointF point, double step)
{
    return {std::remainder(point.x(), step), std::remainder(point.y(), step)};
}

/// `part` of an alpha image in a colour. Caches hold only the alpha, but QPainter draws this format far faster.
QImage tinted(const QImage &alpha, const QRect &part, const QColor &color)
{
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgba = color.rgba();
    std::array<QRgb, 256> shades{};
    for (int level = 0; level < 256; ++level)
        shades[level] = qPremultiply(qRgba(qRed(rgba), qGreen(rgba), qBlue(rgba), (qAlpha(rgba) * level + 127) / 255));
    for (int y = 0; y < image.height(); ++y) {
        const uchar *levels = alpha.constScanLine(part.y() + y) + part.x();
        std::transform(levels, levels + part.width(), reinterpret_cast<QRgb *>(image.scanLine(y)),
                       [&](uchar level) { return shades[level]; });
    }
    return image;
}

/// The rectangle that `path` is, if it is one. It fills faster than a general outline.
std::optional<QRectF> uprightRectangle(const QPainterPath &path)
{
    constexpr int sides = 4;
    if (path.elementCount() != sides + 1)
        return std::nullopt;
    const bool startsLevel = path.elementAt(0).y == path.elementAt(1).y;
    for (int i = 0; i < sides; ++i) {
        const QPainterPath::Element from = path.elementAt(i);
        const QPainterPath::Element to = path.elementAt(i + 1);
        if (!to.isLineTo() || (startsLevel == (i % 2 == 0) ? from.y != to.y : from.x != to.x))
            return std::nullopt;
    }
    if (QPointF(path.elementAt(sides)) != QPointF(path.elementAt(0)))
        return std::nullopt;
    return path.controlPointRect();
}

/// Makes a painter's coordinates those of its device's pixels.
void resetToDevicePixels(QPainter &painter)
{
    painter.setWorldTransform({});
    painter.setWorldTransform(painter.deviceTransform().inverted());
}

/// Qt rasterises a path over its whole extent, however little of it shows. So a path that reaches further than this
/// beyond the device is cut down to it first; one that stays within is drawn as it is, to the last bit.
constexpr double clipMarginInPixels = 2048;

/// Content that reaches no further than this beyond the pixels that it can blur into is blurred whole, so that the
/// image serves again when the view pans. What reaches further is blurred only near those pixels. That part comes out
/// pixel for pixel as from the whole while the content stays within the wider margin that fills are cut at; beyond
/// it, the cut outline leaves the antialiasing a level or two apart.
constexpr double wholeMarginInPixels = clipMarginInPixels / 2;

/// An image made for part of a layer begins a whole number of these from the corner of the layer's content.
constexpr int layerBlockInPixels = 256;

/// The cubic from `start` through `c1` and `c2` to `end`, added to `path` in pieces: those that stay clear of `window`
/// become the lines of their control polygons, which wind around no point of the window differently; the rest become
/// curves small enough that cutting them to lines keeps them exact.
void addReduced(QPainterPath &path, QPointF start, QPointF c1, QPointF c2, QPointF end, const QRectF &window,
                int depth = 0)
{
    constexpr double largestKeptCurve = 64;
    constexpr int deepestSplit = 48;
    const QRectF hull = QPolygonF({start, c1, c2, end}).boundingRect();
    if (!hull.intersects(window)) {
        path.lineTo(c1);
        path.lineTo(c2);
        path.lineTo(end);
    } else if (std::max(hull.width(), hull.height()) > largestKeptCurve && depth < deepestSplit) {
        const QPointF a = (start + c1) / 2, b = (c1 + c2) / 2, c = (c2 + end) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, middle = (ab + bc) / 2;
        addReduced(path, start, a, ab, middle, window, depth + 1);
        addReduced(path, middle, bc, c, end, window, depth + 1);
    } else {
        path.cubicTo(c1, c2, end);
    }
}

/// `path` with the same winding at every point of `window`, and no curve larger than a few pixels near it: Qt lays a
/// large curve out as a bounded number of lines, which strays visibly from it.
QPainterPath reducedTo(const QPainterPath &path, const QRectF &window)
{
    QPainterPath reduced;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            reduced.moveTo(element);
        } else if (element.isLineTo()) {
            reduced.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            addReduced(reduced, reduced.currentPosition(), element, path.elementAt(i + 1), path.elementAt(i + 2),
                       window);
            i += 2;
        }
    }
    return reduced;
}

/// Whether a brush paints the same wherever the outline that it fills ends.
bool isIndependentOfOutline(const QBrush &brush)
{
    return !brush.gradient() || brush.gradient()->coordinateMode() == QGradient::LogicalMode;
}

/// Rows of coverage painted together through one image, where the painter has to draw them.
constexpr int coverageStripRows = 16;

/// Qt works a gradient out along a row step by step from where the row starts, so a gradient is painted in pieces of
/// rows this long, counted from the left of the outline, whatever part of it is drawn.
constexpr int gradientBlockInPixels = 32;

/// A colour at each level of coverage, premultiplied, with `opacity` taken in.
std::array<QRgb, 256> shadesOf(const QColor &color, double opacity)
{
    const QRgb rgba = color.rgba();
    // Those of the last colour, which the strokes of a drawing mostly share, and which cost about as much to work out
    // as a short stroke takes to draw.
    struct Shades
    {
        bool isKept = false;
        QRgb rgba = 0;
        double opacity = 0;
        std::array<QRgb, 256> shades{};
    };
    thread_local Shades last;
    if (last.isKept && last.rgba == rgba && last.opacity == opacity)
        return last.shades;
    const double alpha = qAlpha(rgba) * std::clamp(opacity, 0.0, 1.0);
    std::array<QRgb, 256> shades{};
    for (int level = 0; level < 256; ++level)
        shades[size_t(level)] =
            qPremultiply(qRgba(qRed(rgba), qGreen(rgba), qBlue(rgba), int(alpha * level / 255 + 0.5)));
    last = {true, rgba, opacity, shades};
    return shades;
}

/// White at a level of coverage, which a brush is then painted into.
QRgb coverageOf(uchar level)
{
    return qRgba(level, level, level, level);
}

/// Whether a brush can be painted through coverage: one that paints the same wherever the outline ends, and that a
/// rectangle filled with it shows as it is.
bool isCoverable(const QBrush &brush)
{
    switch (brush.style()) {
    case Qt::SolidPattern:
        return true;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        return isIndependentOfOutline(brush);
    default:
        return false;
    }
}

} // namespace

/// An image and its place in device pixels.
struct DrawingContext::DeviceImage
{
    QImage image;
    QPointF origin;
    double reduction = 1; ///< Device pixels to one pixel of the image.
};

DrawingContext::SavedState::SavedState(DrawingContext &context)
    : m_context(context)
    , m_deviceShadow(context.m_deviceShadow)
{
    m_context.m_painter.save();
}

DrawingContext::SavedState::~SavedState()
{
    m_context.m_painter.restore();
    m_context.m_deviceShadow = m_deviceShadow;
}

DrawingContext::DrawingContext(QPainter &painter)
    : m_painter(painter)
    , m_addedHints(qualityHints & ~painter.renderHints())
{
    m_painter.setRenderHints(m_addedHints);
    // A context's fills and strokes come one after another, with other drawing between them, as in a repaint.
    beginDrawingRun();
}

DrawingContext::~DrawingContext()
{
    endDrawingRun();
    if (m_painter.isActive())
        m_painter.setRenderHints(m_addedHints, false);
}

double DrawingContext::deviceScale() const
{
    return std::sqrt(std::abs(m_painter.deviceTransform().determinant()));
}

QRectF DrawingContext::visibleRect() const
{
    return m_painter.deviceTransform().inverted().mapRect(QRectF(visibleDeviceRect()));
}

namespace {

/// The rectangle of the device that drawing shows in, in the device's own coordinates, where it has one: a recording
/// has none, as it may be played back anywhere. An SVG image shows its view box, whatever size it is given.
std::optional<QRect> deviceArea(const QPaintEngine &engine)
{
    const QPaintDevice *device = engine.paintDevice();
    if (engine.type() == QPaintEngine::SVG) {
        if (const QRectF viewBox = static_cast<const QSvgGenerator *>(device)->viewBoxF(); viewBox.isValid())
            return viewBox.toAlignedRect();
    }
    if (engine.type() == QPaintEngine::Picture || device->width() <= 0 || device->height() <= 0)
        return std::nullopt;
    return QRect(0, 0, device->width(), device->height());
}

/// How a fill's coverage reaches the device.
enum class CoverageRoute {
    /// None: Qt draws the outline. The device keeps outlines (a PDF, an SVG image, a printer, a recording, any engine
    /// but the one that paints pixels), or the transform is projective, which Qt cuts at the horizon, or the painter
    /// composes otherwise than over what is there, which would not leave the pixels that the coverage's images leave
    /// out as they are.
    qts,
    /// Blended here, as the rows are swept, into the pixels of an image that the raster engine paints on.
    blendedHere,
    /// Painted by the raster engine in strips of rows, each through an image.
    strips,
};

CoverageRoute coverageRoute(const QPainter &painter, const QBrush &brush)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (engine->type() != QPaintEngine::Raster || painter.deviceTransform().type() == QTransform::TxProject
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || !isCoverable(brush))
        return CoverageRoute::qts;
    const QPaintDevice *device = engine->paintDevice();
    const QImage *image = device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
    const bool isBlendedHere =
        brush.style() == Qt::SolidPattern && image && !painter.hasClipping()
        && (image->format() == QImage::Format_ARGB32_Premultiplied || image->format() == QImage::Format_RGB32);
    return isBlendedHere ? CoverageRoute::blendedHere : CoverageRoute::strips;
}

/// Blends the pixels of `image` in `window`, where the region being repainted allows, with the shades of their
/// coverage: as they are swept or a run at a time. Answers false where memory ran out before anything was blended.
bool blendCovered(Rasteriser &rasteriser, const QImage &image, const QRegion &repainted, const QRect &window,
                  const std::array<QRgb, 256> &shades)
{
    std::vector<QRect> allowed;
    if (repainted.isEmpty()) {
        allowed.push_back(window);
    } else {
        for (const QRect &part : repainted &window)
            allowed.push_back(part);
    }
    // The painter draws into these very pixels, however many copies of the image share them.
    uchar *const pixels = const_cast<uchar *>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    const QSize size = image.size();
    // Where nothing cuts the window, the rasteriser blends the pixels as it works their levels out.
    if (allowed.size() == 1 && allowed.front() == window)
        return rasteriser.blendAcrossThreads({pixels, stride, size, shades.data()});
    // Rows are blended each by one thread, which reads only what is shared here.
    return rasteriser.sweepAcrossThreads([&](int y, std::span<const Rasteriser::Run> runs) {
        QRgb *const line = reinterpret_cast<QRgb *>(pixels + y * stride);
        FetchAhead ahead(pixels, stride, size, y);
        for (const Rasteriser::Run &run : runs)
            ahead.fetch(run.x, run.x + run.length);
        for (const QRect &part : allowed) {
            if (y < part.top() || y > part.bottom())
                continue;
            for (const Rasteriser::Run &run : runs) {
                const int from = std::max(run.x, part.left());
                const int to = std::min(run.x + run.length, part.right() + 1);
                if (from < to)
                    blendShades(line + from, run.levels + (from - run.x), to - from, shades.data());
            }
        }
    });
}

/// Has the painter draw the coverage of `window` in `brush`, in strips of rows, each through an image. A gradient's
/// rows are laid out from `gradientLeft`, the left of the outline. Answers false where memory ran out before anything
/// was painted.
bool paintCoveredStrips(QPainter &painter, Rasteriser &rasteriser, const QRect &window, const QBrush &brush,
                        int gradientLeft)
{
    const QTransform &toDevice = painter.deviceTransform();
    const bool isSolid = brush.style() == Qt::SolidPattern;
    painter.save();
    resetToDevicePixels(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    std::array<QRgb, 256> shades{};
    if (isSolid) {
        // Taken into the shades, as where they are blended here, so that both give the same pixels.
        shades = shadesOf(brush.color(), painter.opacity());
        painter.setOpacity(1);
    }
    QBrush deviceBrush = brush;
    deviceBrush.setTransform(
        brush.transform() * QTransform::fromTranslate(painter.brushOrigin().x(), painter.brushOrigin().y()) * toDevice);
    QImage strip(window.width(), coverageStripRows, QImage::Format_ARGB32_Premultiplied);
    // A gradient is painted first into an image of its own, whose rows start on the outline's grid.
    QImage colours;
    if (!isSolid)
        colours = QImage(window.width() + gradientBlockInPixels, coverageStripRows, strip.format());
    // Memory that runs out before anything is painted leaves the path to Qt.
    if (strip.isNull() || (!isSolid && colours.isNull())) {
        painter.restore();
        return false;
    }
    strip.fill(Qt::transparent);
    int stripTop = 0, lastRow = -1, left = window.right() + 1, right = window.left() - 1;
    const auto drawStrip = [&] {
        if (left > right)
            return;
        const QRect used(left - window.left(), 0, right - left + 1, lastRow - stripTop + 1);
        if (!isSolid) {
            const int from = gradientLeft + (left - gradientLeft) / gradientBlockInPixels * gradientBlockInPixels;
            {
                QPainter onColours(&colours);
                onColours.setCompositionMode(QPainter::CompositionMode_Source);
                QBrush shifted = deviceBrush;
                shifted.setTransform(deviceBrush.transform() * QTransform::fromTranslate(-from, -stripTop));
                for (int x = 0; x <= right - from; x += gradientBlockInPixels)
                    onColours.fillRect(QRect(x, 0, gradientBlockInPixels, used.height()), shifted);
            }
            QPainter onStrip(&strip);
            onStrip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            onStrip.drawImage(used, colours, used.translated(window.left() - from, 0));
        }
        painter.drawImage(QPoint(left, stripTop), strip, used);
        for (int y = 0; y < used.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(strip.scanLine(y)) + used.left(), used.width(), 0);
        left = window.right() + 1;
        right = window.left() - 1;
    };
    const bool isSwept = rasteriser.sweep([&](int y, std::span<const Rasteriser::Run> runs) {
        if (lastRow < 0 || y >= stripTop + coverageStripRows) {
            drawStrip();
            stripTop = y;
        }
        lastRow = y;
        QRgb *const line = reinterpret_cast<QRgb *>(strip.scanLine(y - stripTop)) - window.left();
        for (const Rasteriser::Run &run : runs) {
            for (int i = 0; i < run.length; ++i)
                line[run.x + i] = isSolid ? shades[run.levels[i]] : coverageOf(run.levels[i]);
        }
        left = std::min(left, runs.front().x);
        right = std::max(right, runs.back().x + runs.back().length - 1);
    });
    drawStrip();
    painter.restore();
    return isSwept;
}

/// At least the most that `transform` stretches a length by; not for a projective one, which stretches lengths by
/// more the nearer they lie to the horizon.
double largestStretch(const QTransform &transform)
{
    return std::sqrt(transform.m11() * transform.m11() + transform.m12() * transform.m12()
                     + transform.m21() * transform.m21() + transform.m22() * transform.m22());
}

/// What of `path` a stroke of `width` can show on the painter's device, whose `area` it is finally drawn on: the path
/// itself, unless the stroke reaches beyond what can be drawn there. Then, as a fill is, it is cut a margin beyond
/// that area, which the ends of its cut parts lie further out than.
QPainterPath shownPart(const QPainter &painter, const std::optional<QRectF> &area, const QPainterPath &path,
                       double width)
{
    // Under a projective transform, the outline is cut at the horizon as Qt cuts it, worked out before it is mapped.
    const QTransform &toDevice = painter.deviceTransform();
    if (!area || toDevice.type() == QTransform::TxProject)
        return path;
    const double reach = strokeReach(width) * largestStretch(toDevice);
    if (isDrawable(outset(toDevice.mapRect(path.controlPointRect()), reach + 1)))
        return path;
    return partWithin(path, toDevice, outset(*area, clipMarginInPixels + reach));
}

} // namespace

bool DrawingContext::fillClipped(const QPainterPath &path, const QBrush &brush, Qt::FillRule rule)
{
    // The device, not what of it is being repainted: asking for that costs more than most paths take to fill.
    const std::optional<QRectF> area = finalDeviceArea();
    if (!area)
        return false;
    const QRectF visible = outset(*area, clipMarginInPixels);
    const QTransform &toDevice = m_painter.deviceTransform();
    if (!isIndependentOfOutline(brush) || containsRect(visible, toDevice.mapRect(path.controlPointRect())))
        return false;

    // Cut by a margin, so that the cut edges and their antialiasing lie well outside what shows.
    QPainterPath window;
    window.addRect(visible);
    QPainterPath devicePath = reducedTo(toDevice.map(path), visible);
    devicePath.setFillRule(rule);
    QBrush deviceBrush = brush;
    deviceBrush.setTransform(brush.transform() * toDevice);
    m_painter.save();
    resetToDevicePixels(m_painter);
    m_painter.fillPath(devicePath.intersected(window), deviceBrush);
    m_painter.restore();
    return true;
}

bool DrawingContext::fillCovered(const QPainterPath &path, const QBrush &brush, double strokeWidth)
{
    const CoverageRoute route = coverageRoute(m_painter, brush);
    if (route == CoverageRoute::qts)
        return false;
    const QTransform &toDevice = m_painter.deviceTransform();
    // A stroke's outline lies within its reach of the path.
    const QRectF bounds =
        strokeWidth > 0 ? outset(path.controlPointRect(), strokeReach(strokeWidth)) : path.controlPointRect();
    const QRectF reach = outset(toDevice.mapRect(bounds), 1);
    // What lies beyond Qt's own limits on the device is left to Qt, which cuts it down first.
    if (!isDrawable(reach))
        return false;
    const QRect window = (QRectF(visibleDeviceRect()) & reach).toAlignedRect();
    const double opacity = m_painter.opacity();
    if (window.isEmpty() || !(opacity > 0) || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 0))
        return true;
    QPaintEngine *engine = m_painter.paintEngine();
    QPaintDevice *device = engine->paintDevice();
    Rasteriser rasteriser(window, finalDeviceArea().value_or(QRectF(0, 0, device->width(), device->height())));
    // A window too wide for the rasteriser, or memory that runs out before anything is drawn, leaves the path to Qt.
    const Rasteriser::Outline outline = [strokeWidth](const QPainterPath &part) {
        return strokedCopy(part, strokeWidth);
    };
    if (!rasteriser.addPathAcrossThreads(path, toDevice, strokeWidth > 0 ? outline : Rasteriser::Outline()))
        return false;
    if (route == CoverageRoute::blendedHere)
        return blendCovered(rasteriser, *static_cast<const QImage *>(device), engine->systemClip(), window,
                            shadesOf(brush.color(), opacity));
    return paintCoveredStrips(m_painter, rasteriser, window, brush, int(std::floor(reach.left())));
}

void DrawingContext::fillPath(const QPainterPath &path, const QBrush &brush)
{
    // An upright rectangle too, where the rasteriser serves: Qt's own antialiased fill of one that reaches past both
    // sides of a repaint may leave the repaint's last column a level apart from the same fill uncut. And Qt works a
    // gradient out along each row from where the cut row starts.
    if (fillCovered(path, brush))
        return;
    if (fillClipped(path, brush, Qt::WindingFill))
        return;
    // Elsewhere Qt fills a rectangle fastest itself.
    if (const auto rect = uprightRectangle(path); rect && !m_painter.worldTransform().isRotating()) {
        m_painter.fillRect(*rect, brush);
        return;
    }
    if (path.fillRule() == Qt::WindingFill) {
        m_painter.fillPath(path, brush);
        return;
    }
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    m_painter.fillPath(winding, brush);
}

void DrawingContext::strokePath(const QPainterPath &path, const QBrush &brush, double width)
{
    const QPen pen = solidPen(brush, width);
    const QTransform &toDevice = m_painter.deviceTransform();
    // How wide a stroke can be is a matter of the device, not of the units that it is given in.
    if (pen.style() == Qt::NoPen
        || (toDevice.type() != QTransform::TxProject && !isDrawable(width * largestStretch(toDevice))))
        return;
    if (!isIndependentOfOutline(brush)) {
        m_painter.strokePath(path, pen);
        return;
    }
    // Qt strokes with regard to the device: it flattens the curves that lie outside it, which moves the antialiasing
    // of what shows by a level here and there, so the same stroke came out otherwise in images that cut it elsewhere.
    // Its outline, filled, does not depend on the device. Qt's own fill of it goes over a long outline again and
    // again, and gives up the fast route that Qt strokes thin lines by, so it is filled by a rasteriser that costs
    // what it covers.
    const QPainterPath shown = shownPart(m_painter, finalDeviceArea(), path, width);
    // A stroke of one colour is outlined as it is filled, where a gradient is laid on the outline's own bounds.
    if (brush.style() == Qt::SolidPattern && fillCovered(shown, brush, width))
        return;
    const QPainterPath outline = strokedCopy(shown, width);
    if (!fillCovered(outline, brush) && !fillClipped(outline, brush, Qt::WindingFill))
        m_painter.fillPath(outline, brush);
}

namespace {

/// Whether the painter paints pixels itself, as the raster engine does; other engines keep or pass on outlines.
bool paintsPixels(const QPainter &painter)
{
    return painter.paintEngine()->type() == QPaintEngine::Raster;
}

/// Whether Qt's SVG generator writes clips, which some of its versions leave out: what is drawn under a clip there is
/// then left uncut.
bool svgGeneratorKeepsClips()
{
    static const bool keeps = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize({10, 10});
            QPainter painter(&generator);
            painter.setClipRect(QRect(2, 2, 4, 4));
            painter.fillRect(QRect(0, 0, 10, 10), Qt::black);
        }
        return bytes.contains("clip");
    }();
    return keeps;
}

/// Whether the engine keeps a clip.
bool keepsClips(const QPaintEngine &engine)
{
    return engine.type() != QPaintEngine::SVG || svgGeneratorKeepsClips();
}

} // namespace

void DrawingContext::drawInside(const QPainterPath &path, const Painting &paint)
{
    if (!paintsPixels(m_painter)) {
        // The painter's opacity applies once to the whole, as it does on pixels, only where the content is painted
        // through an image; and so is it cut on a device that keeps no clip. The image is cut here, as not every
        // device can paint an image as a brush.
        if (m_painter.opacity() < 1 || !keepsClips(*m_painter.paintEngine())) {
            // The image holds the painter's clip too, which a device that keeps no clip would not cut it by.
            const std::optional<QPainterPath> clip =
                m_painter.hasClipping() ? std::optional(m_painter.clipPath()) : std::nullopt;
            composite(render(deviceRect(path.controlPointRect()), 1, [&](DrawingContext &inside) {
                if (clip)
                    inside.painter().setClipPath(*clip);
                inside.drawInside(path, paint);
            }));
            return;
        }
        // Otherwise the device keeps the content's own outlines, cut by the path as a clip.
        const std::optional<Shadow> pending = std::exchange(m_deviceShadow, std::nullopt);
        m_painter.save();
        m_painter.setClipPath(path, Qt::IntersectClip);
        paint(*this);
        m_painter.restore();
        m_deviceShadow = pending;
        return;
    }
    const DeviceImage content = render(deviceRect(path.controlPointRect()), 1, paint);
    if (content.image.isNull())
        return;
    const QPainterPath devicePath = m_painter.deviceTransform().map(path);
    m_painter.save();
    resetToDevicePixels(m_painter);
    m_painter.setBrushOrigin(content.origin);
    if (!fillClipped(devicePath, content.image, path.fillRule()))
        m_painter.fillPath(devicePath, content.image);
    m_painter.restore();
}

void DrawingContext::setShadow(const Shadow &shadow)
{
    const QTransform &toDevice = m_painter.deviceTransform();
    const QPointF offset(toDevice.m11() * shadow.offset.x() + toDevice.m21() * shadow.offset.y(),
                         toDevice.m12() * shadow.offset.x() + toDevice.m22() * shadow.offset.y());
    const double blur = std::max(shadow.blur, 0.0) * deviceScale();
    if (shadow.color.alphaF() > 0 && isDrawable(offset.manhattanLength()) && isDrawable(blur))
        m_deviceShadow = Shadow{offset, blur, shadow.color};
    else
        m_deviceShadow.reset();
}

bool DrawingContext::needsBounds(const Layer &layer) const
{
    return hasShadow() || layer.isMasked || m_painter.opacity() < 1;
}

void DrawingContext::drawLayer(const Layer &layer, const Painting &paint)
{
    const std::optional<Shadow> shadow = std::exchange(m_deviceShadow, std::nullopt);
    const double opacity = m_painter.opacity();
    if (!(opacity > 0))
        return;

    if (shadow) {
        const QRectF content =
            layer.bounds ? m_painter.deviceTransform().mapRect(*layer.bounds) : QRectF(visibleDeviceRect());
        if (!isDrawable(content))
            return;
        if (opacity < 1) {
            const QRectF both = outset(content, 1) | outset(content.translated(shadow->offset), shadow->blur + 2);
            composite(render(visiblePart(both.toAlignedRect()), 1, [&](DrawingContext &opaque) {
                opaque.m_deviceShadow = shadow;
                opaque.drawLayer(layer, paint);
            }));
            return;
        }
        composite(blurred(content, *shadow, layer.bounds ? layer.shadowReuse : Reuse(), paint));
        // A device that keeps outlines gets the content's own, over the shadow's image.
        if (!paintsPixels(m_painter) && !layer.isMasked) {
            m_painter.save();
            paint(*this);
            m_painter.restore();
            return;
        }
        // The content is painted again rather than taken from the silhouette, which covers more of it: Qt's
        // antialiasing near the edge of an image depends on how much lies beyond it, and every drawing must show the
        // same pixels, whether its blur was made now or found kept.
        composite(render(deviceRect(layer.bounds), 1, paint));
        return;
    }

    if (needsBounds(layer))
        composite(render(deviceRect(layer.bounds), 1, paint));
    else
        paint(*this);
}

void DrawingContext::mask(const QPainterPath &path, double blur, const Reuse &reuse)
{
    const QRectF content = m_painter.deviceTransform().mapRect(path.controlPointRect());
    const Shadow softEdge{{}, std::max(blur, 0.0) * deviceScale(), Qt::black};
    if (!m_isLayer || !isDrawable(content) || !isDrawable(softEdge.blur))
        return;
    DeviceImage shape =
        blurred(content, softEdge, reuse, [&](DrawingContext &context) { context.fillPath(path, Qt::black); });

    // Destination-in touches only the rectangle of its source, so the mask is first spread over the whole layer.
    const QRect whole = visibleDeviceRect();
    shape.origin -= whole.topLeft();
    composite(render(whole, 1, [&](DrawingContext &context) { context.composite(shape); }),
              QPainter::CompositionMode_DestinationIn);
}

std::optional<QRectF> DrawingContext::finalDeviceArea() const
{
    if (m_isLayer)
        return m_finalDeviceArea;
    return deviceArea(*m_painter.paintEngine());
}

QRect DrawingContext::visibleDeviceRect() const
{
    // The engine knows the real device, where the painter only knows the widget that is redirected to it.
    const QPaintEngine *engine = m_painter.paintEngine();
    QRect visible = deviceArea(*engine).value_or(sizelessDeviceRect);
    if (const QRegion repainted = engine->systemClip(); !repainted.isEmpty())
        visible &= repainted.boundingRect();
    if (m_painter.hasClipping()) {
        const QRectF clip = m_painter.deviceTransform().mapRect(m_painter.clipBoundingRect());
        visible = (clip & QRectF(visible)).toAlignedRect();
    }
    return visible;
}

/// The visible device pixels that drawing within `bounds` can touch.
QRect DrawingContext::deviceRect(const std::optional<QRectF> &bounds) const
{
    if (!bounds)
        return visibleDeviceRect();
    const QRectF content = m_painter.deviceTransform().mapRect(*bounds);
    return isDrawable(content) ? visiblePart(outset(content, 1).toAlignedRect()) : QRect();
}

QRect DrawingContext::visiblePart(const QRect &area) const
{
    // An image for part of a repaint begins where the image for the whole would, or whole blocks from there, so that
    // what is worked out on the image's own grid, such as a coarser blur, comes out alike. Its far sides need no such
    // care, as what lies beyond them touches no pixel before them.
    const QRect visible = visibleDeviceRect();
    const auto nearEdge = [](int start, int visibleStart) {
        constexpr qint64 block = layerBlockInPixels;
        return visibleStart > start ? int(start + (qint64(visibleStart) - start) / block * block) : start;
    };
    const QRect part(QPoint(nearEdge(area.left(), visible.left()), nearEdge(area.top(), visible.top())),
                     QPoint(std::min(area.right(), visible.right()), std::min(area.bottom(), visible.bottom())));
    return part.intersects(visible) ? part : QRect();
}

/// Paints into a new image that covers `area` of the device's pixel grid made coarser by `reduction`.
DrawingContext::DeviceImage DrawingContext::render(const QRect &area, double reduction, const Painting &paint,
                                                   QPointF shift) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    if (m_pixelCounter)
        m_pixelCounter->add(quint64(area.width()) * quint64(area.height()));
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(m_painter.renderHints());
        painter.setPen(m_painter.pen());
        painter.setBrush(m_painter.brush());
        painter.setWorldTransform(m_painter.deviceTransform() * QTransform::fromTranslate(shift.x(), shift.y())
                                  * QTransform(1 / reduction, 0, 0, 1 / reduction, -area.x(), -area.y()));
        DrawingContext context(painter);
        context.m_isLayer = true;
        // Of a device that has no area of its own, the image is the whole.
        const std::optional<QRectF> final = finalDeviceArea();
        context.m_finalDeviceArea =
            final ? QRectF((final->topLeft() + shift) / reduction - QPointF(area.topLeft()), final->size() / reduction)
                  : QRectF(QPointF(), QSizeF(area.size()));
        context.m_pixelCounter = m_pixelCounter;
        paint(context);
    }
    return {std::move(image), QPointF(area.topLeft()) * reduction, reduction};
}

/// The silhouette of `paint`, which lies within the device rectangle `content`, blurred, coloured and moved.
DrawingContext::DeviceImage DrawingContext::blurred(const QRectF &content, const Shadow &deviceShadow,
                                                    const Reuse &reuse, const Painting &paint) const
{
    const auto &[offset, blur, color] = deviceShadow;
    const QRectF reach = outset(content, blur + 1);
    const QRectF wanted = QRectF(visibleDeviceRect()).translated(-offset);
    if (!reach.intersects(wanted))
        return {};

    const double reductionForArea = std::sqrt(area(reach) / largestBlurredArea);
    double reduction =
        std::max({1.0, blur / widestBlurInPixels, std::min(reductionForArea, blur / narrowestReducedBlur)});
    // A layer's image lies in whole blocks from its content's corner, so the coarser grid is one that a block spans
    // whole, and a layer cut by a repaint is blurred on the grid of the whole.
    if (const double steps = std::floor(layerBlockInPixels / reduction); reduction > 1 && steps >= 16)
        reduction = layerBlockInPixels / steps;
    // Only what lies within this reaches the wanted pixels once blurred.
    const QRectF reaching = outset(wanted, 2 * blur + 2);
    // Qt's rasteriser takes time that grows faster than the extent of what it fills, even in a thin shape of small
    // area, so the whole is made only when it lies near the wanted pixels too.
    const bool isWhole = reductionForArea <= reduction && containsRect(outset(reaching, wholeMarginInPixels), reach);
    // Part of the content would not serve another clip, so only the whole is kept; but a whole that is kept serves a
    // repaint of any part, which then shows what the repaint of all of it does. Under a projective transform, where
    // the content lies changes its shape, which the key does not hold, so nothing is kept.
    const QTransform &toDevice = m_painter.deviceTransform();
    ImageCache *const cache = toDevice.type() == QTransform::TxProject ? nullptr : reuse.cache;

    const bool isSharp = blur < sharpBlurInPixels;
    const QPointF phase = isSharp ? fraction(content.topLeft()) : QPointF();
    const size_t key =
        qHashMulti(reuse.contentKey, lengthKey(toDevice.m11()), lengthKey(toDevice.m12()), lengthKey(toDevice.m21()),
                   lengthKey(toDevice.m22()), lengthKey(content.width()), lengthKey(content.height()), lengthKey(blur),
                   lengthKey(phase.x()), lengthKey(phase.y()));

    // An image that is reused remembers where the content lay in it, in fractions of a device pixel.
    constexpr double anchorSteps = 256;
    QImage alpha = cache ? cache->find(key) : QImage();
    std::optional<QPoint> anchor = alpha.isNull() ? std::nullopt : std::optional(alpha.offset());
    QPointF origin;
    if (alpha.isNull()) {
        // Beyond a sharp blur the key leaves out where within a pixel the content lies, so an image that may serve
        // again is made with the content moved onto the grid of its reduction, wherever it lies now: one made again
        // after the budget let the kept one go, or for a part of a repaint that is not kept, then shows what the kept
        // one does, which a canvas's picture may still hold.
        const QPointF shift = cache && !isSharp ? -offGrid(content.topLeft(), reduction) : QPointF();
        const QRectF needed = (isWhole ? reach : reach & reaching).translated(shift);
        const DeviceImage silhouette = render(scaledDown(needed, reduction).toAlignedRect(), reduction, paint, shift);
        alpha = silhouette.image.convertToFormat(QImage::Format_Alpha8);
        blurAlpha(alpha, blur / reduction);
        origin = silhouette.origin - shift;
        if (const QPointF exact = (content.topLeft() + shift - silhouette.origin) * anchorSteps;
            cache && isDrawable(exact.manhattanLength())) {
            anchor = exact.toPoint();
            alpha.setOffset(*anchor);
            if (isWhole)
                cache->insert(key, alpha);
        }
    }
    if (anchor) {
        // Placed alike whether made now or reused. Where the anchor's rounding is all that parts the image from the
        // grid of its reduction, it goes back onto it, or a shadow offset by half a pixel could land a whole pixel
        // away.
        const auto onGrid = [reduction](double position) {
            const double nearest = std::round(position / reduction) * reduction;
            return std::abs(nearest - position) <= 1 / anchorSteps ? nearest : position;
        };
        const QPointF kept = content.topLeft() - QPointF(*anchor) / anchorSteps;
        origin = {onGrid(kept.x()), onGrid(kept.y())};
    }

    // Where Qt samples a scaled image depends a little on where the image begins, so a coarser one is scaled up
    // whole: cut to what a repaint shows, it came out some levels apart from the whole.
    const QRect part = reduction == 1
                           ? outset(scaledDown(wanted.translated(-origin), reduction), 2).toAlignedRect() & alpha.rect()
                           : alpha.rect();
    return {tinted(alpha, part, color), origin + offset + QPointF(part.topLeft()) * reduction, reduction};
}

void DrawingContext::composite(const DeviceImage &source, QPainter::CompositionMode mode)
{
    if (source.image.isNull())
        return;
    m_painter.save();
    resetToDevicePixels(m_painter);
    if (mode != QPainter::CompositionMode_SourceOver) {
        m_painter.setOpacity(1);
        m_painter.setCompositionMode(mode);
    }
    // With this hint QPainter takes a far slower route, even for an image that it does not scale.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, source.reduction != 1);
    // Halves round the same way on both sides of zero, or the parts of a repaint would not meet.
    if (source.reduction == 1)
        m_painter.drawImage(QPoint(qFloor(source.origin.x() + 0.5), qFloor(source.origin.y() + 0.5)), source.image);
    else
        m_painter.drawImage(QRectF(source.origin, QSizeF(source.image.size()) * source.reduction), source.image);
    m_painter.restore();
}

bool DrawingInternals::svgKeepsClips()
{
    return svgGeneratorKeepsClips();
}

} // namespace qz
