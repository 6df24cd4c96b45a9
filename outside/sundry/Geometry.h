#pragma once

#include <platform/Rect.h>

#include <QRectF>

#include <cmath>
#include <numbers>
#include <optional>

/// Angles and vectors on the canvas, where y grows downward. An angle in radians runs from the positive x axis
/// towards the positive y axis, which is clockwise on screen; an element's rotation runs the other way.
namespace qz {

inline double toRadians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

inline double toDegrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

/// The same direction in [0, 360).
inline double normalizedDegrees(double degrees)
{
    const double remainder = std::fmod(degrees, 360.0);
    return remainder < 0 ? std::fmod(remainder + 360, 360.0) : remainder + 0.0;
}

/// Turns an element's rotation into the angle that QPainter::rotate() takes, and back.
inline double flippedDegreeAngle(double degrees)
{
    return normalizedDegrees(360 - degrees);
}

inline double magnitude(const QPointF &vector)
{
    return std::hypot(vector.x(), vector.y());
}

inline double magnitude(const QSizeF &size)
{
    return std::hypot(size.width(), size.height());
}

inline double distance(const QPointF &a, const QPointF &b)
{
    return magnitude(a - b);
}

/// The zero vector stays zero.
inline QPointF normalized(const QPointF &vector)
{
    const double length = magnitude(vector);
    return length > 0 ? vector / length : QPointF();
}

/// The direction, from −π to π, in which `point` lies as seen from `origin`.
inline double angleFrom(const QPointF &point, const QPointF &origin)
{
    return std::atan2(point.y() - origin.y(), point.x() - origin.x());
}

/// The vector of the given length in a direction as angleFrom() measures it.
inline QPointF vectorAt(double radians, double length)
{
    return QPointF(std::cos(radians), std::sin(radians)) * length;
}

/// The offset of the given length at an angle that runs counter-clockwise on screen.
inline QSizeF offsetAtDegrees(double degrees, double length)
{
    const QPointF vector = vectorAt(toRadians(degrees), length);
    return {vector.x(), -vector.y()};
}

/// The vector of the same length in the nearest direction that is a multiple of the step.
inline QPointF snapped(const QPointF &vector, double stepInDegrees)
{
    const double step = toRadians(stepInDegrees);
    return vectorAt(std::round(angleFrom(vector, {}) / step) * step, magnitude(vector));
}

inline QPointF rotatedAround(const QPointF &point, const QPointF &center, double radians)
{
    if (radians == 0)
        return point;
    const QPointF arm = point - center;
    const double cos = std::cos(radians);
    const double sin = std::sin(radians);
    return center + QPointF(arm.x() * cos - arm.y() * sin, arm.x() * sin + arm.y() * cos);
}

/// Carries the rectangle's centre around the centre of `other` and keeps its size, so the opposite angle restores it.
inline QRectF rotatedAroundCenterOf(const QRectF &rect, const QRectF &other, double radians)
{
    return rect.translated(rotatedAround(rect.center(), other.center(), radians) - rect.center());
}

inline bool nearlyEqual(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

inline bool nearlyEqual(const QPointF &a, const QPointF &b, double tolerance)
{
    return nearlyEqual(a.x(), b.x(), tolerance) && nearlyEqual(a.y(), b.y(), tolerance);
}

inline bool nearlyEqual(const QSizeF &a, const QSizeF &b, double tolerance)
{
    return nearlyEqual(a.width(), b.width(), tolerance) && nearlyEqual(a.height(), b.height(), tolerance);
}

inline bool nearlyEqual(const QRectF &a, const QRectF &b, double tolerance)
{
    return nearlyEqual(a.topLeft(), b.topLeft(), tolerance) && nearlyEqual(a.size(), b.size(), tolerance);
}

/// The smallest rectangle that holds them all; none for no rectangles.
template<typename Rects>
std::optional<QRectF> unionOf(const Rects &rects)
{
    std::optional<QRectF> total;
    for (const QRectF &rect : rects)
        unite(total, rect);
    return total;
}

} // namespace qz
