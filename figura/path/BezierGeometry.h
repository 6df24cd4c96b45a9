#pragma once

#include <platform/Rect.h>

#include <QPointF>

namespace qz {

/// Where an anchor and its two handles lie.
struct BezierGeometry
{
    QPointF point;
    QPointF q0; ///< The incoming handle.
    QPointF q1; ///< The outgoing handle.

    static BezierGeometry corner(QPointF point) { return {point, point, point}; }

    BezierGeometry translated(QPointF offset) const { return {point + offset, q0 + offset, q1 + offset}; }

    /// Exact, unlike the comparison of two QPointF.
    friend bool operator==(const BezierGeometry &a, const BezierGeometry &b)
    {
        return exactlyEqual(a.point, b.point) && exactlyEqual(a.q0, b.q0) && exactlyEqual(a.q1, b.q1);
    }
};

} // namespace qz
