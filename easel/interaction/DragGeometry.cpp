/*
 * Turns pointer travel into constrained moves, resized frames and rotation angles. A resize first
 * brings the handle and the travel into the element's unrotated frame, where each axis is
 * stretched as a separate span. Flips, aspect and centring follow in that order, and a last shift
 * makes up for the rotation. Nothing is stored here: the axis of a constrained move is kept by the
 * caller and passed in again.
 */
#include <easel/interaction/DragGeometry.h>

#include <QTransform>

#include <cmath>
#include <numbers>

namespace qz {
namespace {

/// In canvas points, at any zoom. Below it the direction of a move is too unsteady to choose an axis by.
constexpr double axisChangeThreshold = 50.0;
constexpr double minimumExtent = 1.0;

/// In single precision, which lands exactly on the axes.
double directionOf(QPointF vector)
{
    return std::atan2(float(vector.y()), float(vector.x())) * 90.0f / (std::numbers::pi_v<float> / 2);
}

// Never returns none: without a last axis, a travel that is short on either side goes to the
// longer one, and a tie is horizontal. A first travel of (100, 45) is thus horizontal, though
// after an earlier axis its 24 degrees would make it diagonal.
MoveLastSnappedAngle axisFor(QPointF travel, MoveLastSnappedAngle last)
{
    using enum MoveLastSnappedAngle;
    const double x = std::abs(travel.x());
    const double y = std::abs(travel.y());
    if (last == none && std::min(x, y) < axisChangeThreshold)
        return y > x ? vertical : horizontal;
    if (std::max(x, y) < axisChangeThreshold)
        return last;

    const double angle = std::abs(std::fmod(directionOf(travel), 180.0));
    if (angle < 22.5 || angle >= 157.5)
        return horizontal;
    return angle >= 67.5 && angle < 112.5 ? vertical : diagonal;
}

struct Span
{
    double origin;
    double length;
    bool isFlipped = false;
};

// Stretches one axis while the end that is not dragged stays put. With origin 10 and length 100,
// moving the start by 130 gives origin 140 and length -30, returned as origin 110, length 30 and
// flipped: the fixed end at 110 has become the start.
Span draggedSpan(Span span, bool movesStart, bool movesEnd, double travel)
{
    if (movesStart || movesEnd) {
        const double wanted = span.length + (movesStart ? -travel : travel);
        const bool isRoomy = std::abs(wanted) > minimumExtent;
        const double length = isRoomy ? wanted : wanted > 0 ? minimumExtent : -minimumExtent;
        if (movesStart)
            span.origin += isRoomy ? travel : span.length - length;
        span.length = length;
    }
    return span.length < 0 ? Span{span.origin + span.length, -span.length, true} : span;
}

QPointF oppositePoint(const QZElementHandle &handle, const QRectF &rect)
{
    return QZElementHandle::onFrame(handle.rotatedHandleByDegrees(180).position(), rect).point();
}

QRectF withAspectOf(QSizeF start, QRectF rect, const QZElementHandle &handle)
{
    const double ratio = start.height() / start.width();
    if (start.width() == 0 || ratio == 0 || rect.width() == 0 || rect.height() / rect.width() == ratio)
        return rect;

    // A corner gets the largest rectangle of that shape inside the dragged one.
    const bool isCorner = handle.verticalHandle() && handle.horizontalHandle();
    // A corner dragged from 200 by 100 to 300 by 120 has a ratio of 0.4 against 0.5, so the height
    // stays and the width becomes 240.
    const bool heightLeads = isCorner ? rect.height() / rect.width() < ratio : handle.horizontalHandle();
    // Taken before the size changes, so that the final translation can put this point back.
    const QPointF anchor = oppositePoint(handle, rect);
    if (heightLeads)
        rect.setWidth(start.width() * rect.height() / start.height());
    else
        rect.setHeight(start.height() * rect.width() / start.width());
    return rect.translated(anchor - oppositePoint(handle, rect));
}

} // namespace

QPointF constrainedToAxis(QPointF travel, MoveLastSnappedAngle &lastAxis)
{
    lastAxis = axisFor(travel, lastAxis);
    if (lastAxis == MoveLastSnappedAngle::horizontal)
        return {travel.x(), 0};
    if (lastAxis == MoveLastSnappedAngle::vertical)
        return {0, travel.y()};
    // The mean of both distances, with the signs kept: (60, -80) becomes (70, -70).
    const double mean = travel.manhattanLength() / 2;
    return {travel.x() >= 0 ? mean : -mean, travel.y() >= 0 ? mean : -mean};
}

ResizedBounds resizedBounds(const QRectF &startBounds, double angle, const QZElementHandle &handle, QPointF travel,
                            ResizeOptions options)
{
    QZElementHandle held = handle.rotatedHandleByDegrees(-angle);
    // Centring later takes back half of the growth, so the travel counts twice: 10 points on the
    // right edge widen 100 to 120, and each side ends 10 further out.
    const QPointF ownTravel = QTransform().rotate(-angle).map(travel) * (options.preservingCenter ? 2 : 1);

    const Span x = draggedSpan({startBounds.x(), startBounds.width()}, held.leftSideHandle(), held.rightSideHandle(),
                               ownTravel.x());
    const Span y = draggedSpan({startBounds.y(), startBounds.height()}, held.topSideHandle(), held.bottomSideHandle(),
                               ownTravel.y());
    // The handle must be mirrored before the aspect step, which finds its fixed point from it.
    if (x.isFlipped)
        held = held.horizontalFlippedHandle();
    if (y.isFlipped)
        held = held.verticalFlippedHandle();

    QRectF rect(x.origin, y.origin, x.length, y.length);
    if (options.preservingAspect)
        rect = withAspectOf(startBounds.size(), rect, held);
    if (options.preservingCenter)
        rect.translate(startBounds.center() - rect.center());

    // The element turns about its centre, which has moved along the element's own axes and must do so on screen too.
    if (std::fmod(angle, 360.0) != 0) {
        // At 90 degrees a shift of (10, 0) has to appear as (0, 10), so the frame moves by (-10,
        // 10).
        const QPointF shift = rect.center() - startBounds.center();
        rect.translate(QTransform().rotate(angle).map(shift) - shift);
    }
    return {rect, held};
}

double sweptAngle(double startAngle, QPointF center, QPointF from, QPointF to)
{
    // The remainder keeps its sign, hence the correction below. From 10, a sweep across the half
    // turn from 170 to -170 gives -330, which becomes 30.
    const double angle = std::fmod(startAngle + (directionOf(to - center) - directionOf(from - center)), 360.0);
    return angle < 0 ? angle + 360.0 : angle;
}

double snappedTo45(double angle)
{
    // 67.5 gives 45 and 68 gives 90. An angle of 350 gives 360, not 0.
    const double remainder = std::fmod(angle, 45.0);
    return angle - remainder + (remainder > 22.5 ? 45.0 : 0.0);
}

} // namespace qz
