#pragma once

#include <figura/path/OutlineGeometry.h>
#include <figura/path/QZBezierPoint.h>

namespace qz {

/// A point with the place to which an undo step will return it.
struct ParkedPoint
{
    QZBezierPointPtr point;
    std::shared_ptr<BezierGeometry> geometry;
};
using ParkedPoints = QList<ParkedPoint>;

/// A frame to which an undo step will return the owner.
struct ParkedFrame
{
    std::shared_ptr<BezierGeometry> corners;

    /// In unit coordinates of the owner's present frame.
    QRectF unitBox() const { return {corners->q0, corners->q1}; }
};

/// The places that a path's undo steps remember.
///
/// They are unit coordinates, which every refit gives a new meaning. So refits carry them along with the live points:
/// a step then restores the right place on the canvas even if the frame has since changed by an edit that is not
/// undone first, such as the pen tool's closing of the path.
class PathHistory
{
public:
    /// Remembers `geometry` for as long as the result is kept.
    ParkedPoint park(QZBezierPointPtr point, const BezierGeometry &geometry);
    /// Remembers the owner's present frame likewise.
    ParkedFrame parkFrame();
    /// Returns the points to their places, and remembers the ones that they leave.
    ParkedPoints restore(const ParkedPoints &points);

    void carry(const Refit &refit);

private:
    std::vector<std::weak_ptr<BezierGeometry>> m_places;
};

} // namespace qz
