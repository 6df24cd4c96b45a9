/*
 * Draws selection borders, handles, control points, pen tool curves and the marquee over the
 * canvas, dividing screen sizes by the magnification so that the painter's scale brings them back.
 * Upright borders and square handles become filled rectangles, and control point circles are
 * copied from a cache of images. Both go first to UprightOnPixels, which writes straight into the
 * painter's image; where it answers false, the painter draws instead. Element geometry arrives
 * unrotated and is mapped through the element's rotation here, except for the pen tool's marks,
 * which are drawn where the path's points stand. The circle cache is the one state kept between
 * calls.
 */
#include <easel/canvas/SelectionGeometry.h>
#include <easel/drawing/ChromePainting.h>
#include <easel/drawing/PixelCopy.h>
#include <easel/element/EaselColor.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/QZCustomScaleEditorTarget.h>
#include <platform/Rect.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qz {
namespace {

using Type = EaselControlPointType;

// In screen points.
constexpr double pointStrokeWidth = 1.0;
constexpr double rubberBandWidth = 2.0;
constexpr double marqueeStrokeWidth = 1.0;

constexpr QColor gray(128, 128, 128);

/// How finely a control point's circle follows its place: to an eighth of a device pixel, which is beyond seeing.
constexpr int pointSteps = 8;
/// Beyond this many device pixels from the corner a circle cannot show, and is not worth keeping.
constexpr double farthestKeptPoint = 1 << 20;

/// The circles of control points, each drawn once for its colours, its size on the device and its place within a device
/// pixel: Qt's raster engine outlines and strokes a circle this small at several times the cost of copying it, and
/// under a scale at several times more again (at 2×, 27 µs against 11 in device pixels).
ImageCache &pointImages()
{
    // Never destroyed: the budget that all image caches share may go before it at exit.
    static ImageCache *const images = new ImageCache(256);
    return *images;
}

// Takes the centre already rotated, in canvas points. It draws the circle directly where a cached
// image would not fit, and otherwise finds or makes the image and copies it in device pixels.
void drawPoint(QPainter &painter, QPointF center, const QColor &fill, const QColor &stroke, double magnification)
{
    if (!isDrawable(QRectF(center, center)))
        return;
    const double radius = EaselControlPoint::radius / magnification;
    const QPen pen = chromePen(stroke, pointStrokeWidth, magnification);
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    const QPointF onDevice = toDevice.map(center);
    // The image holds an unrotated, round circle, so the scale must be equal both ways and
    // positive. The negated comparisons also turn away NaN, and the bound on the position keeps
    // the conversions to int below in range.
    if (toDevice.type() > QTransform::TxScale || scale != toDevice.m22() || !(scale > 0)
        || painter.paintEngine()->type() != QPaintEngine::Raster || !(std::abs(onDevice.x()) < farthestKeptPoint)
        || !(std::abs(onDevice.y()) < farthestKeptPoint)) {
        painter.setBrush(fill);
        painter.setPen(pen);
        painter.drawEllipse(center, radius, radius);
        return;
    }
    // The circle lies on the image as on the device, its centre on the nearest eighth of a device pixel.
    const QPointF steps(std::round(onDevice.x() * pointSteps), std::round(onDevice.y() * pointSteps));
    // Rounding down rather than towards zero keeps the fraction from 0 up to 7/8 for negative
    // places too: -0.3 gives step -2, pixel -1 and fraction 0.75.
    const QPoint pixel(int(std::floor(steps.x() / pointSteps)), int(std::floor(steps.y() / pointSteps)));
    const QPointF fraction = steps / pointSteps - QPointF(pixel);
    const double deviceRadius = radius * scale, deviceWidth = pen.widthF() * scale;
    // The extra pixel makes room for the fraction. With a device radius of 4 and a width of 1,
    // reach is 6 and the image 13 pixels wide; a centre at 6.875 then ends at 11.375, inside it.
    const int reach = int(std::ceil(deviceRadius + deviceWidth / 2)) + 1;
    // Whatever changes the picture has to be in the key. Magnification and scale enter through the
    // device sizes, so the same circle on the device is shared between zoom levels.
    const size_t key = qHashMulti(quint64(fill.rgba64()), quint64(stroke.rgba64()), deviceRadius, deviceWidth,
                                  fraction.x(), fraction.y());
    QImage circle = pointImages().find(key);
    if (circle.isNull()) {
        circle = QImage(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied);
        circle.fill(Qt::transparent);
        QPainter onCircle(&circle);
        onCircle.setRenderHint(QPainter::Antialiasing);
        onCircle.setBrush(fill);
        // This painter has no scale of its own, so radius and width are given in device pixels.
        onCircle.setPen(solidPen(stroke, deviceWidth));
        onCircle.drawEllipse(QPointF(reach, reach) + fraction, deviceRadius, deviceRadius);
        // Painting has to end before the image is handed to the cache and read.
        onCircle.end();
        pointImages().insert(key, circle);
    }
    // Through the painter, the image cut to a repaint's region of many parts costs seven times as much as blending it.
    if (UprightOnPixels(painter).blend(circle, pixel - QPoint(reach, reach)))
        return;
    const QTransform world = painter.worldTransform();
    // The inverse cancels the whole way to the device, including what the painter applies after
    // the world transform, so the image lands pixel for pixel. The old transform has to be put
    // back for the caller's next marks.
    painter.setWorldTransform(toDevice.inverted() * world);
    painter.drawImage(pixel - QPoint(reach, reach), circle);
    painter.setWorldTransform(world);
}

/// Each handle is a circle on a line from its anchor. The fill comes last and hides the line's end.
void drawCurveHandles(QPainter &painter, const EaselControlPoint &anchor, const QTransform &rotation,
                      double magnification)
{
    EaselElement *element = anchor.element();
    if (!element)
        return;
    const double radius = EaselControlPoint::radius / magnification;
    // Handles and anchor stay unrotated until the finished path is mapped, so callers pass the
    // point as the element gives it, together with the rotation.
    for (const EaselControlPoint &handle : element->relatedPoints(anchor)) {
        if (!isDrawable(QRectF(handle.point(), anchor.point())))
            continue;
        QPainterPath path = windingPath();
        path.addEllipse(handle.point(), radius, radius);
        path.moveTo(handle.point());
        path.lineTo(anchor.point());
        path = rotation.map(path);
        painter.strokePath(path, chromePen(EaselColor::PenTool::stroke, pointStrokeWidth, magnification));
        painter.fillPath(path, EaselColor::PenTool::fill);
    }
}

// Searches from the end, passing over mid points and handles that follow the last path point. A
// path without path points gives nullopt.
std::optional<EaselControlPoint> lastPathPoint(EaselElement &path)
{
    const QList<EaselControlPoint> points = path.controlPoints();
    const auto last = std::ranges::find(points.crbegin(), points.crend(), Type::pathPoint, &EaselControlPoint::type);
    return last == points.crend() ? std::nullopt : std::optional(*last);
}

// The width is in screen points; users divide it by the magnification.
struct HandleStyle
{
    QColor fill;
    QColor stroke;
    double width;
};

HandleStyle handleStyle(const EaselElement &element, const QZCustomScaleEditor *scaleEditor)
{
    // The order decides: the element whose scale is being edited gets black handles even if it is
    // locked, and the editor's own colour comes before the locked gray.
    if (scaleEditor && scaleEditor->editingTarget().get() == &element)
        return {Qt::black, gray, QZElementLockedHandleStrokeWidth};
    if (const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(&element))
        return {editor->selectionHandleColor(), gray, 1.0};
    if (element.locked())
        return {gray, gray, QZElementLockedHandleStrokeWidth};
    return {Qt::white, Qt::black, QZElementHandleStrokeWidth};
}

void fillUpright(QPainter &painter, const UprightOnPixels &pixels, const QRectF &rect, const QColor &color)
{
    // A false answer means that nothing was drawn, so the painter's fill cannot blend a
    // translucent colour twice.
    if (!pixels.fill(rect, color))
        painter.fillRect(rect, color);
}

/// Strokes an upright rectangle. Filling its four sides takes a fraction of the time that the path stroker needs, which
/// counts when everything on a crowded slide is selected.
void strokeUpright(QPainter &painter, const QRectF &rect, const QColor &color, double width)
{
    // The stroke is centred on the edge. A rectangle of 100 by 50 with a width of 2 has an outer
    // edge of 102 by 52.
    const QRectF outer = outset(rect, width / 2);
    // The sides fit between the top and bottom strips, 48 high in that example, so that no corner
    // is blended twice and shows darker under a translucent colour. A rectangle flatter than the
    // stroke gets no sides.
    const double sideHeight = std::max(outer.height() - 2 * width, 0.0);
    const UprightOnPixels pixels(painter);
    fillUpright(painter, pixels, QRectF(outer.left(), outer.top(), outer.width(), width), color);
    fillUpright(painter, pixels, QRectF(outer.left(), outer.bottom() - width, outer.width(), width), color);
    fillUpright(painter, pixels, QRectF(outer.left(), outer.top() + width, width, sideHeight), color);
    fillUpright(painter, pixels, QRectF(outer.right() - width, outer.top() + width, width, sideHeight), color);
}

} // namespace

QPen chromePen(const QColor &color, double screenWidth, double magnification)
{
    // Two screen points at magnification 4 become half a canvas point.
    return solidPen(color, screenWidth / magnification);
}

void drawSelectionBorder(QPainter &painter, const EaselElement &element, double magnification)
{
    const double alpha = element.selectionBorderAlpha();
    // Written so that a NaN alpha also draws nothing.
    if (!(alpha > 0) || !isDrawable(element.bounds()))
        return;
    QColor color = element.locked() ? QZElementBoundsLockedStrokeColor : QZElementBoundsStrokeColor;
    // The element's alpha replaces the one in the colour constant, capped at 1 because setAlphaF
    // accepts no more.
    color.setAlphaF(float(std::min(alpha, 1.0)));
    if (element.rotation() == 0)
        return strokeUpright(painter, element.bounds(), color, QZElementBoundsStrokeWidth / magnification);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(chromePen(color, QZElementBoundsStrokeWidth, magnification));
    painter.drawPolygon(rotationTransform(element).map(QPolygonF(element.bounds())));
}

void drawSelectionHandles(QPainter &painter, const EaselElement &element, const QList<QZElementHandle> &handles,
                          const QZCustomScaleEditor *scaleEditor, double magnification)
{
    if (!isDrawable(element.bounds()))
        return;
    const HandleStyle style = handleStyle(element, scaleEditor);
    if (element.rotation() == 0 && !element.locked()) {
        const UprightOnPixels pixels(painter);
        for (const QZElementHandle &handle : handles) {
            // A larger square in the stroke colour under a smaller one in the fill colour leaves a
            // border centred on the handle's edge. For a size of 8 and a width of 1, squares of 9
            // and 7 leave 1 on each side.
            fillUpright(painter, pixels, handle.rectWith((QZElementHandleSize + style.width) / magnification),
                        style.stroke);
            fillUpright(painter, pixels, handle.rectWith((QZElementHandleSize - style.width) / magnification),
                        style.fill);
        }
        return;
    }

    QPainterPath path = windingPath();
    for (const QZElementHandle &handle : handles) {
        const QRectF square = handle.rectWith(QZElementHandleSize / magnification);
        // The two diagonals enclose no area, so only the pen shows. Locked elements come this way
        // even when unrotated, since the filled squares above cannot make a cross.
        if (element.locked()) {
            path.addPolygon(QPolygonF({square.topLeft(), square.bottomRight()}));
            path.addPolygon(QPolygonF({square.topRight(), square.bottomLeft()}));
        } else {
            path.addRect(square);
        }
    }
    painter.setBrush(style.fill);
    painter.setPen(chromePen(style.stroke, style.width, magnification));
    painter.drawPath(rotationTransform(element).map(path));
}

void drawPathHandles(QPainter &painter, EaselElement &element, const QList<EaselControlPoint> &selectedPoints,
                     bool showsMidPoints, double magnification)
{
    const QTransform rotation = rotationTransform(element);
    for (const EaselControlPoint &point : element.controlPoints()) {
        // This comes before the test for selection, so a hidden mid point stays hidden even when
        // it is selected.
        if (point.type() == Type::midPoint && !showsMidPoints)
            continue;
        const QPointF center = rotation.map(point.point());
        if (selectedPoints.contains(point)) {
            // The curve handles go first, so that the red circle covers the ends of their lines.
            // They take the unrotated point, as they apply the rotation themselves.
            drawCurveHandles(painter, point, rotation, magnification);
            drawPoint(painter, center, Qt::red, Qt::black, magnification);
        } else if (point.type() == Type::midPoint) {
            drawPoint(painter, center, Qt::white, gray, magnification);
        } else if (point.type() == Type::pathPoint) {
            // Points of other types are drawn here only when selected.
            drawPoint(painter, center, Qt::white, Qt::red, magnification);
        }
    }
}

void drawCustomHandles(QPainter &painter, EaselElement &element, double magnification)
{
    namespace Handle = EaselColor::ControlPoint;
    namespace Pinning = EaselColor::CornerPinning;

    const QTransform rotation = rotationTransform(element);
    QPolygonF corners;
    for (const EaselControlPoint &point : element.controlPoints()) {
        const QPointF center = rotation.map(point.point());
        if (point.type() == Type::shapeHandle) {
            drawPoint(painter, center, Handle::blueFill, Handle::stroke, magnification);
        } else if (point.type() == Type::cornerPin) {
            drawPoint(painter, center, Pinning::controlPointFill, Pinning::controlPointStroke, magnification);
            // The top left pin starts the quadrilateral and later pins join it in the order the
            // element lists them, which therefore has to run around the outline. Pins before the
            // top left one get a circle but no corner.
            if (point.uuid() == EaselControlPoint::topLeftUUID())
                corners = {center};
            else if (!corners.isEmpty())
                corners.append(center);
        }
    }
    // The quadrilateral is painted after the circles and so lies over them.
    if (corners.size() > 1) {
        painter.setBrush(Pinning::fill);
        painter.setPen(chromePen(Pinning::stroke, pointStrokeWidth, magnification));
        painter.drawPolygon(corners, Qt::WindingFill);
    }
}

void drawPenToolRubberBand(QPainter &painter, EaselElement &path, QPointF pointer, double magnification)
{
    const std::optional<EaselControlPoint> anchor = lastPathPoint(path);
    if (!anchor)
        return;
    const QList<EaselControlPoint> handles = path.relatedPoints(*anchor);
    // Without this handle the anchor serves as the first control point, and the band becomes a
    // straight line. The second control point lies on the pointer, as the new point has no handle
    // yet.
    const auto outgoing = std::ranges::find(handles, Type::q1Handle, &EaselControlPoint::type);

    QPainterPath band(anchor->point());
    band.cubicTo(outgoing == handles.end() ? anchor->point() : outgoing->point(), pointer, pointer);
    painter.strokePath(band, chromePen(EaselColor::PenTool::stroke, rubberBandWidth, magnification));
}

void drawPenToolHandles(QPainter &painter, EaselElement &path, double magnification)
{
    // The empty transform is the identity: like the rubber band, these handles are not rotated.
    if (const std::optional<EaselControlPoint> anchor = lastPathPoint(path))
        drawCurveHandles(painter, *anchor, {}, magnification);
}

void drawMarquee(QPainter &painter, const QRectF &marquee, const QRectF &dirtyRect, bool isDarkAppearance,
                 double magnification)
{
    // The stroke reaches half its width outside the marquee, so the dirty area is widened before
    // the test; otherwise a repaint that touches just the line's outer half would leave a gap in
    // it.
    if (!intersects(marquee, outset(dirtyRect, marqueeStrokeWidth / magnification)))
        return;
    painter.setBrush(isDarkAppearance ? EaselColor::Dark::marqueeFill : EaselColor::Light::marqueeFill);
    painter.setPen(chromePen(isDarkAppearance ? EaselColor::Dark::marqueeStroke : EaselColor::Light::marqueeStroke,
                             marqueeStrokeWidth, magnification));
    painter.drawRect(marquee);
}

} // namespace qz
