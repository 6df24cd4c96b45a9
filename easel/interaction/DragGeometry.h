#pragma once

#include <easel/element/QZElementHandle.h>

// The arithmetic of the move, resize and rotate drags. Angles are degrees, clockwise on screen.

namespace qz {

/// The axis that a constrained move last kept to.
enum class MoveLastSnappedAngle { horizontal, vertical, diagonal, none };

/// `travel` brought onto an axis or a diagonal. A short travel keeps to `lastAxis`, which receives the axis chosen.
QPointF constrainedToAxis(QPointF travel, MoveLastSnappedAngle &lastAxis);

struct ResizeOptions
{
    bool preservingAspect = false;
    bool preservingCenter = false;
};

struct ResizedBounds
{
    QRectF newBounds;
    /// The handle that the pointer now holds, in the element's own frame: mirrored once it has crossed the far edge.
    QZElementHandle newHandle;
};

/// The frame that `startBounds`, turned by `angle`, takes when the handle shown as `handle` travels on screen.
///
/// The opposite side or corner stays where it is on screen, and a dragged extent is never less than one point.
ResizedBounds resizedBounds(const QRectF &startBounds, double angle, const QZElementHandle &handle, QPointF travel,
                            ResizeOptions options = {});

/// `startAngle` plus the angle swept about `center` between two points, from 0 to 360.
double sweptAngle(double startAngle, QPointF center, QPointF from, QPointF to);

/// The nearest multiple of 45 to an angle that is not negative; halfway goes down.
double snappedTo45(double angle);

} // namespace qz
