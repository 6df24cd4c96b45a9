#pragma once

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>

/// Exact comparisons and rectangle algebra. Qt's own are fuzzy, include the far edges or pass over flat rectangles,
/// and a level line has to be drawn, hit and caught like anything else. A negative extent counts as normalised.
namespace qz {

inline bool exactlyEqual(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

inline bool exactlyEqual(const QSizeF &a, const QSizeF &b)
{
    return a.width() == b.width() && a.height() == b.height();
}

inline bool exactlyEqual(const QRectF &a, const QRectF &b)
{
    return exactlyEqual(a.topLeft(), b.topLeft()) && exactlyEqual(a.size(), b.size());
}

/// All four numbers are 0, whereas QRectF::isNull() looks at the size alone.
inline bool isZero(const QRectF &rect)
{
    return exactlyEqual(rect, QRectF());
}

inline bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

inline bool isFinite(const QSizeF &size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

inline bool isFinite(const QRectF &rect)
{
    return isFinite(rect.topLeft()) && isFinite(rect.size());
}

/// Finite, and so are its centre and far corner, whether that lies along its size or along the size's magnitude: no
/// edit of its edges then overflows where it was stored.
inline bool isReachable(const QRectF &rect)
{
    const QPointF farAlongMagnitude(rect.x() + std::abs(rect.width()), rect.y() + std::abs(rect.height()));
    return isFinite(rect) && isFinite(rect.center()) && isFinite(rect.bottomRight()) && isFinite(farAlongMagnitude);
}

/// Half-open: the right and bottom edges lie outside.
inline bool containsPoint(const QRectF &rect, const QPointF &point)
{
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

/// `inner` may be flat and may touch the edges.
inline bool containsRect(const QRectF &outer, const QRectF &inner)
{
    const QRectF o = outer.normalized();
    const QRectF i = inner.normalized();
    return i.left() >= o.left() && i.right() <= o.right() && i.top() >= o.top() && i.bottom() <= o.bottom();
}

/// Rectangles that merely share an edge do not intersect; a flat one intersects what it lies in (half-open).
inline bool intersects(const QRectF &first, const QRectF &second)
{
    const auto overlap = [](double aMin, double aMax, double bMin, double bMax) {
        return aMin == bMin || (aMin < bMin ? bMin < aMax : aMin > bMin && aMin < bMax);
    };
    const QRectF a = first.normalized();
    const QRectF b = second.normalized();
    return overlap(a.left(), a.right(), b.left(), b.right()) && overlap(a.top(), a.bottom(), b.top(), b.bottom());
}

/// The common part, flat where the two only touch; none where they lie apart.
inline std::optional<QRectF> intersection(const QRectF &first, const QRectF &second)
{
    const QRectF a = first.normalized();
    const QRectF b = second.normalized();
    const QPointF min(std::max(a.left(), b.left()), std::max(a.top(), b.top()));
    const QPointF max(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom()));
    return min.x() <= max.x() && min.y() <= max.y() ? std::optional(QRectF(min, max)) : std::nullopt;
}

/// The smallest rectangle that holds both, even one without area.
inline QRectF united(const QRectF &first, const QRectF &second)
{
    const QRectF a = first.normalized();
    const QRectF b = second.normalized();
    return {QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
            QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()))};
}

/// As united(), where the zero rectangle stands for nothing.
inline QRectF unitedSkippingZero(const QRectF &first, const QRectF &second)
{
    return isZero(first) ? second : isZero(second) ? first : united(first, second);
}

/// Grows a running union, which starts as none.
inline void unite(std::optional<QRectF> &total, const QRectF &rect)
{
    total = total ? united(*total, rect) : rect.normalized();
}

/// Moves every edge outward; negative amounts move them inward.
inline QRectF outset(const QRectF &rect, double dx, double dy)
{
    return rect.normalized().adjusted(-dx, -dy, dx, dy);
}

inline QRectF outset(const QRectF &rect, double amount)
{
    return outset(rect, amount, amount);
}

/// The rectangle that has the two points as opposite corners.
inline QRectF spanning(const QPointF &a, const QPointF &b)
{
    return united(QRectF(a, QSizeF(0, 0)), QRectF(b, QSizeF(0, 0)));
}

inline QRectF centeredOn(const QPointF &center, const QSizeF &size)
{
    return {center - QPointF(size.width(), size.height()) / 2, size};
}

} // namespace qz
