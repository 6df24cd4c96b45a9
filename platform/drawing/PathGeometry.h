#pragma once

#include <platform/Export.h>

#include <QPainterPath>
#include <QPen>
#include <QTransform>

namespace qz {

/// An empty path that fills by the non-zero winding rule, where a plain QPainterPath fills odd-even.
PLATFORM_EXPORT QPainterPath windingPath();

/// A pen with flat caps and mitred joins, bevelled beyond a miter limit of 10. No pen unless `width` is positive and
/// within the range that `strokedCopy()` works in. Whether its stroke can be drawn depends on its width on the device,
/// which the caller judges.
PLATFORM_EXPORT QPen solidPen(const QBrush &brush, double width);

/// The area that `solidPen()` of that width covers along `path`; empty unless `width` is positive and the path and the
/// width lie far within the range of a double. That range reaches far beyond what `isDrawable()` allows, so that a
/// path in large units, scaled down onto a device, has an outline too.
PLATFORM_EXPORT QPainterPath strokedCopy(const QPainterPath &path, double width);

/// The parts of `path` that come into `window`, a rectangle of the device that `toDevice` maps the path onto. Each
/// subpath is cut where it leaves the window and goes on where it comes back, so a stroke of the result covers what
/// one of `path` does wherever it lies further inside the window than its reach: near a cut, the stroke ends. A closed
/// subpath that is cut keeps its join at its start. `toDevice` must not be projective.
PLATFORM_EXPORT QPainterPath partWithin(const QPainterPath &path, const QTransform &toDevice, const QRectF &window);

/// How far a stroke of that width can reach from its path, at the sharpest corner.
PLATFORM_EXPORT double strokeReach(double width);

/// The smallest rectangle that holds the curves of `path`; the zero rectangle for a path without elements.
/// QPainterPath::boundingRect() misses the apex of a symmetric arch.
PLATFORM_EXPORT QRectF tightBoundingRect(const QPainterPath &path);

/// Whether `point` is inside `path` by the non-zero winding rule. An open path counts as closed by a straight line.
PLATFORM_EXPORT bool windingContains(const QPainterPath &path, QPointF point);

/// Whether a number or rectangle is finite and small enough for Qt's stroker and rasteriser. Stored values are
/// unchecked, so whatever builds or draws a path from them asks first.
PLATFORM_EXPORT bool isDrawable(double value);
PLATFORM_EXPORT bool isDrawable(const QRectF &rect);

/// A length as part of a cache key, without the rounding noise that moving leaves in it.
PLATFORM_EXPORT double lengthKey(double length);
/// A cache key for the shape of `path`, wherever it lies.
PLATFORM_EXPORT size_t shapeKey(const QPainterPath &path);

} // namespace qz
