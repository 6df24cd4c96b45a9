/*
 * Computes the rectangles of handles and control points, the handle under a point, and the area
 * that an element takes up together with them. Positions are worked out on the unrotated frame and
 * then mapped through the rotation about the centre of the bounds. grabHandles() decides which
 * handles exist, and handleUnder() tests just those. Sizes given in screen points are divided by
 * the magnification, which must not be zero.
 */
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/EaselElement.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/Rect.h>

namespace qz {
namespace {

// In screen points.
constexpr double minimumHandleFrame = 10.0;
constexpr double minimumGapForMiddleHandles = 10.0;
constexpr double handleMargin = 0.5;
constexpr double controlPointMargin = 1.0;

// In canvas points, at any zoom.
constexpr double handleHitTolerance = 2.0;

void uniteControlPoints(QRectF &area, const QList<EaselControlPoint> &points, double magnification)
{
    for (const EaselControlPoint &point : points) {
        // controlPointRect() has only an empty rectangle for a point without an element, so such a
        // point is left out of the area.
        if (point.element())
            area = united(area, controlPointRect(point, magnification));
    }
}

} // namespace

int indexOfElement(const EaselElementList &elements, const EaselElement *element)
{
    const auto found = std::ranges::find(elements, element, &EaselElementPtr::get);
    return found == elements.end() ? -1 : int(found - elements.begin());
}

QTransform transformForBounds(const QRectF &bounds, double degrees)
{
    return rotationAbout(bounds.center(), degrees);
}

QTransform rotationTransform(const EaselElement &element)
{
    // handleUnder() turns its result by the same flipped angle; change both together, or the
    // handle reported no longer fits the place where it was hit.
    return transformForBounds(element.bounds(), flippedDegreeAngle(element.rotation()));
}

QList<QZElementHandle> grabHandles(const EaselElement &element, double magnification)
{
    using enum QZElementHandle::Position;

    QRectF frame = element.bounds().normalized();
    const double minimum = minimumHandleFrame / magnification;
    // Grows a small frame evenly for the handles alone: at magnification 2 the minimum is 5 canvas
    // points, so a width of 3 gains 1 on each side. The element's bounds stay as they are.
    frame = outset(frame, std::max(0.0, minimum - frame.width()) / 2, std::max(0.0, minimum - frame.height()) / 2);

    const QZSelectionHandleTypes enabled = element.enabledSelectionHandles();
    QList<QZElementHandle> handles;
    // The corners and the middles of the sides: a drag asks for them several times at every step.
    handles.reserve(8);
    const auto offer = [&](std::initializer_list<QZElementHandle::Position> positions) {
        for (const auto position : positions) {
            const auto handle = QZElementHandle::onFrame(position, frame);
            if (enabled.testFlag(handle.selectionHandleType()))
                handles.append(handle);
        }
    };
    // Measures on screen, so middle handles come and go with the zoom. One handle size is taken
    // off the side before the gap is compared.
    const auto hasRoom = [&](double side) {
        return side * magnification - QZElementHandleSize > minimumGapForMiddleHandles;
    };

    // Corners go first, and handleUnder() takes the first match, so a corner wins where it
    // overlaps a middle handle.
    offer({topLeft, topRight, bottomLeft, bottomRight});
    // An element that enables just this pair keeps it at any width, as it would otherwise have no
    // handle to grab.
    if (hasRoom(frame.width()) || enabled == QZSelectionHandleType::topBottom)
        offer({top, bottom});
    if (hasRoom(frame.height()) || enabled == QZSelectionHandleType::leftRight)
        offer({left, right});
    return handles;
}

QRectF rotatedHandleRect(const QZElementHandle &handle, const QTransform &rotation, double magnification)
{
    // mapRect() gives the upright rectangle around the rotated one: at 45 degrees a square of side
    // 10 becomes one of about 14.1. The margin is counted twice, once for each side.
    return rotation.mapRect(handle.rectWith((QZElementHandleSize + 2 * handleMargin) / magnification));
}

QZElementHandle handleUnder(QPointF point, const EaselElement &element, double magnification)
{
    const QTransform rotation = rotationTransform(element);
    for (const QZElementHandle &handle : grabHandles(element, magnification)) {
        if (containsPoint(outset(rotatedHandleRect(handle, rotation, magnification), handleHitTolerance), point))
            return handle.rotatedHandleByDegrees(flippedDegreeAngle(element.rotation()));
    }
    return {};
}

QRectF controlPointRect(const EaselControlPoint &point, double magnification)
{
    const EaselElement *element = point.element();
    if (!element)
        return {};
    const double side = 2 * (EaselControlPoint::radius + controlPointMargin) / magnification;
    return rotationTransform(*element).mapRect(centeredOn(point.point(), {side, side}));
}

bool isCustomHandle(const EaselControlPoint &point)
{
    return point.type() == EaselControlPointType::shapeHandle || point.type() == EaselControlPointType::cornerPin;
}

QRectF elementArea(const EaselElement &element)
{
    // Only the bounds are rotated here; drawingBounds() goes in as it is answered.
    return united(rotationTransform(element).mapRect(element.bounds()), element.drawingBounds(true));
}

QRectF selectedElementArea(EaselElement &element, const QList<QZElementHandle> &handles, double magnification)
{
    QRectF area = elementArea(element);
    const QTransform rotation = rotationTransform(element);
    for (const QZElementHandle &handle : handles)
        area = united(area, rotatedHandleRect(handle, rotation, magnification));

    QList<EaselControlPoint> points = element.controlPoints();
    // One corner pin among the points keeps them all, path points included. Without one, the
    // filter leaves just the shape handles.
    if (std::ranges::count(points, EaselControlPointType::cornerPin, &EaselControlPoint::type) == 0)
        points.removeIf(std::not_fn(isCustomHandle));
    uniteControlPoints(area, points, magnification);
    return area;
}

QRectF editedElementArea(EaselElement &element, const QList<EaselControlPoint> &pointsWithHandles, double magnification)
{
    QRectF area = elementArea(element);
    uniteControlPoints(area, element.controlPoints(), magnification);
    // Curve handles can lie far outside the outline, so they are added separately, and only for
    // the points given. Pass the selected points to cover the same handles that
    // hitEditedControlPoint() can find.
    for (const EaselControlPoint &point : pointsWithHandles)
        uniteControlPoints(area, element.relatedPoints(point), magnification);
    return area;
}

} // namespace qz
