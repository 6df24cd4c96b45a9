/*
 * Works out handles and rectangles for dragging, keeping no state. A resize stretches each axis as
 * a Span, flips the handle where an end crossed the other, then restores the aspect ratio and last
 * the centre, since fixing the ratio moves the centre. The two validate functions fit a rectangle
 * into limits, one by cutting and the other by shifting.
 */
#include <easel/element/QZElementHandle.h>
#include <loupe/preview/ScalingRectGeometry.h>

#include <algorithm>
#include <cmath>

namespace qz::scalingRect {

namespace {

constexpr double minimumSide = 1;
/// The room that must be left between two corner handles for an edge handle to appear between them.
constexpr double edgeHandleGap = 10;

/// One axis of a rectangle.
struct Span
{
    double start;
    // Not negative once stretch() is done, as it turns a crossed span round.
    double length;
};

/// Moves the near or the far end of `span` by `distance`; true if it crossed the other end.
bool stretch(Span &span, bool nearEnd, double distance)
{
    // For a span from 10 to 30, moving the far end by -50 gives length -30, which becomes -20 to
    // 10; moving the near end by 50 gives 30 to 60. Both count as crossed.
    double length = span.length + (nearEnd ? -distance : distance);
    // A length of exactly 0 becomes -1 and so counts as crossed.
    if (std::abs(length) <= minimumSide)
        length = length > 0 ? minimumSide : -minimumSide;
    if (nearEnd)
        span.start += span.length - length;
    span = {span.start + std::min(length, 0.0), std::abs(length)};
    return length < 0;
}

/// The point of `rect` opposite `handle`.
QPointF anchor(const QRectF &rect, const QZElementHandle &handle)
{
    // An axis that the handle does not move keeps the centre, so an edge handle with a fixed
    // aspect grows the other axis evenly on both sides.
    QPointF point = rect.center();
    if (handle.verticalHandle())
        point.setX(handle.leftSideHandle() ? rect.right() : rect.left());
    if (handle.horizontalHandle())
        point.setY(handle.topSideHandle() ? rect.bottom() : rect.top());
    return point;
}

QRectF withAspectOf(const QRectF &original, QRectF rect, const QZElementHandle &handle)
{
    const double width = rect.width();
    const double height = rect.height();
    // Guards the divisions below; such a rectangle is returned as it is.
    if (original.width() == 0 || original.height() == 0 || width == 0)
        return rect;
    const double ratio = original.height() / original.width();
    if (height / width == ratio)
        return rect;

    // A corner takes whichever side changes the area less.
    const double area = width * height;
    // With an original of 100 by 50 and a corner dragged to 200 by 80, the area is 16000. Fitting
    // the width gives 160 by 80, off by 3200; fitting the height gives 200 by 100, off by 4000; so
    // the width is changed. A top or bottom handle sets the width from the height, a left or right
    // one the reverse.
    const bool adjustsWidth =
        handle.verticalHandle() && handle.horizontalHandle()
            ? std::abs(height * (height / ratio) - area) < std::abs(width * (width * ratio) - area)
            : handle.horizontalHandle();
    // setSize() holds the top left corner, so the rectangle is shifted afterwards to put the
    // anchor back in place.
    const QPointF fixedPoint = anchor(rect, handle);
    rect.setSize(adjustsWidth ? QSizeF(height / ratio, height) : QSizeF(width, width * ratio));
    return rect.translated(fixedPoint - anchor(rect, handle));
}

Span clippedSpan(Span span, double low, double high)
{
    // With limits 0 to 100, a span from 120 to 150 becomes 99 to 100, and one from -40 to -10
    // becomes 0 to 1. Limits shorter than one point are overrun at the high end.
    const double start = std::max(low, std::min(span.start, high - minimumSide));
    const double end = std::max(start + minimumSide, std::min(span.start + span.length, high));
    return {start, end - start};
}

double startInside(Span span, double low, double high)
{
    // With limits 0 to 100, a length of 30 starting at 90 moves to 70. A length of 120 starts at 0
    // if it came from below 0, otherwise at -20, with its far end on the limit.
    return span.start < low ? low : std::min(span.start, high - span.length);
}

QRectF rectOf(Span x, Span y)
{
    return {x.start, y.start, x.length, y.length};
}

} // namespace

std::vector<QZElementHandle> handles(const QRectF &rect)
{
    using enum QZElementHandle::Position;
    std::vector<QZElementHandle> result;
    const auto addPair = [&](auto first, auto second) {
        result.push_back(QZElementHandle::onFrame(first, rect));
        result.push_back(QZElementHandle::onFrame(second, rect));
    };
    addPair(topLeft, topRight);
    addPair(bottomLeft, bottomRight);
    if (rect.width() - QZElementHandleSize > edgeHandleGap)
        addPair(top, bottom);
    if (rect.height() - QZElementHandleSize > edgeHandleGap)
        addPair(left, right);
    return result;
}

QRectF resizedBoundsMoving(const QRectF &original, const QZElementHandle &handle, QPointF displacement,
                           bool preservingAspect, bool preservingCenter)
{
    // Moving the centre back halves the growth on the dragged side: a drag of 5 widens the
    // rectangle by 10, 5 on either side.
    if (preservingCenter)
        displacement *= 2;

    // Tracks which side the handle is on after a crossing. A right handle dragged past the left
    // edge becomes a left one, so the aspect step holds the right edge.
    QZElementHandle current = handle;
    Span x{original.x(), original.width()};
    Span y{original.y(), original.height()};
    if (current.verticalHandle() && stretch(x, current.leftSideHandle(), displacement.x()))
        current = current.horizontalFlippedHandle();
    if (current.horizontalHandle() && stretch(y, current.topSideHandle(), displacement.y()))
        current = current.verticalFlippedHandle();

    QRectF rect = rectOf(x, y);
    if (preservingAspect)
        rect = withAspectOf(original, rect, current);
    if (preservingCenter)
        rect.moveCenter(original.center());
    return rect;
}

QRectF validateResizeBounds(const QRectF &rect, const QRectF &limits)
{
    return rectOf(clippedSpan({rect.x(), rect.width()}, limits.left(), limits.right()),
                  clippedSpan({rect.y(), rect.height()}, limits.top(), limits.bottom()));
}

QRectF validateMoveBounds(const QRectF &rect, const QRectF &limits)
{
    return {QPointF(startInside({rect.x(), rect.width()}, limits.left(), limits.right()),
                    startInside({rect.y(), rect.height()}, limits.top(), limits.bottom())),
            rect.size()};
}

} // namespace qz::scalingRect
