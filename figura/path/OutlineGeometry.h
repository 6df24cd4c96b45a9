#pragma once

#include <figura/path/BezierGeometry.h>

#include <QPainterPath>

#include <optional>
#include <span>
#include <vector>

// The geometry of an outline as functions of values. A frame's width and height count as magnitudes throughout.

namespace qz {

using Outline = std::vector<BezierGeometry>;

/// What a frame is given, in canvas points, along an axis on which its outline has no extent.
inline constexpr double flatFrameThickness = 1.0;

/// From unit coordinates of `frame` to the canvas.
QPointF fromUnit(QPointF point, const QRectF &frame);
BezierGeometry fromUnit(const BezierGeometry &geometry, const QRectF &frame);
/// The way back. A frame without extent along an axis counts as widened().
QPointF toUnit(QPointF point, const QRectF &frame);
QPointF centreOf(const QRectF &frame);

/// Fills by the non-zero winding rule. `outline` must not be empty.
QPainterPath painterPath(const Outline &outline, bool closed);

/// Whether `path` holds each of `points` by its own fill rule, decided exactly as `QPainterPath::contains` decides it
/// (open subpaths closed by a line, curves split until they are tiny), but for all of them at once instead of with a
/// walk of the whole path for each: a point visits only the pieces of the path in its cell of a grid over the path's
/// box, so the work follows the path's length measured in cells.
std::vector<bool> containsEach(const QPainterPath &path, std::span<const QPointF> points);

/// Every anchor moved with its handles to where both of its edges are `inset` further inward; outward if negative.
/// Edges are the chords between anchors. A corner too sharp for a mitre join of a stroke is bevelled as that join is:
/// its anchor becomes two, one at the end of each moved edge, so the result may hold more points than `outline`.
Outline inset(const Outline &outline, bool closed, double inset);

/// `anchor` with handles parallel to the chord between its neighbours, so that the curve passes it smoothly.
BezierGeometry smoothed(QPointF previous, QPointF anchor, QPointF next);

/// The point at half the parameter of the segment's curve.
QPointF segmentMiddle(const BezierGeometry &leading, const BezierGeometry &trailing);

/// Whether `frame`, its centre and far corner, and every anchor and handle of `outline` on it, lie within the largest
/// double on the canvas: what an element keeps so that it can be read again once written.
bool reachesOnCanvas(const Outline &outline, const QRectF &frame);

/// Whether a refit to `outline` arrives at `frame`, whichever frame it starts from.
bool isFitted(const Outline &outline, bool closed, const QRectF &frame);

/// A change of frame that leaves everything where it is on the canvas.
struct Refit
{
    /// Maps the old unit coordinates of one axis to the new.
    struct Axis
    {
        double start = 0;
        /// None where the old frame had no extent: whatever was in it lies on the middle of the new one.
        std::optional<double> extent = 1;

        double map(double value) const { return extent ? (value - start) / *extent : 0.5; }
    };

    QRectF frame;
    Axis x = {};
    Axis y = {};

    /// To a box in unit coordinates of `frame`; one point thick where that is flat.
    static Refit toBox(const QRectF &unitBox, const QRectF &frame);
    /// To the box of the outline's curves. The frame is kept where there is nothing to fit: for fewer than two points,
    /// or a frame without width and height; and where the box, or the outline on it, would reach beyond the largest
    /// double.
    static Refit toOutline(const Outline &outline, bool closed, const QRectF &frame);
    /// Gives each axis that has no extent one point of it, centred.
    static Refit widened(const QRectF &frame);

    QPointF map(QPointF point) const { return {x.map(point.x()), y.map(point.y())}; }
    BezierGeometry map(const BezierGeometry &geometry) const
    {
        return {map(geometry.point), map(geometry.q0), map(geometry.q1)};
    }
};

} // namespace qz
