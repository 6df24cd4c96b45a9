/*
 * Does the arithmetic of frame handles on their clockwise numbering from 0 to 7. Mirroring and
 * turning are both expressed as a number of places to shift, which handle() wraps around the ring.
 * The same numbers select the selection flag and the cursors, so the order of the positions, the
 * flag bits and the cursor arrays must agree.
 */
#include <easel/element/EaselCursor.h>
#include <easel/element/QZElementHandle.h>

#include <cmath>

namespace qz {

namespace {

constexpr int positionCount = int(QZElementHandle::positions.size());
constexpr double degreesPerStep = 360.0 / positionCount;

/// The mirror image of `handle` in the axis that runs through `fixed`.
QZElementHandle mirrored(const QZElementHandle &handle, QZElementHandle::Position fixed)
{
    // A reflection sends position p to 2 * fixed - p. Through top (1), topLeft (0) shifts by 2 to
    // topRight.
    return QZElementHandle::handle(handle, 2 * (int(fixed) - int(handle.position())));
}

} // namespace

QZElementHandle QZElementHandle::onFrame(Position position, const QRectF &frame)
{
    // Serves only the side tests. A position on neither side of an axis takes the centre there,
    // and the constructor resets the point for none.
    const QZElementHandle handle(position);
    const QPointF centre = frame.center();
    const double x = handle.leftSideHandle() ? frame.left() : handle.rightSideHandle() ? frame.right() : centre.x();
    const double y = handle.topSideHandle() ? frame.top() : handle.bottomSideHandle() ? frame.bottom() : centre.y();
    return {position, {x, y}};
}

QZElementHandle QZElementHandle::handle(const QZElementHandle &handle, int shiftedBy)
{
    if (handle.isNone())
        return handle;
    // The remainder keeps the sign of shiftedBy, so one full turn is added before the last wrap:
    // topLeft shifted by -1 gives (0 - 1 + 8) % 8 = 7, which is left.
    const int index = (int(handle.m_position) + shiftedBy % positionCount + positionCount) % positionCount;
    return {Position(index), handle.m_point};
}

QZSelectionHandleType QZElementHandle::selectionHandleType() const
{
    // The bits follow the positions, as in right = 3 and 1 << 3 = 8. Without the check, none would
    // yield 256, which is no member.
    return isNone() ? QZSelectionHandleType::none : QZSelectionHandleType(1 << int(m_position));
}

QRectF QZElementHandle::rectWith(double side) const
{
    if (isNone())
        return {};
    return {m_point.x() - side * 0.5, m_point.y() - side * 0.5, side, side};
}

bool QZElementHandle::leftSideHandle() const
{
    return m_position == topLeft || m_position == left || m_position == bottomLeft;
}

bool QZElementHandle::rightSideHandle() const
{
    return m_position == topRight || m_position == right || m_position == bottomRight;
}

bool QZElementHandle::topSideHandle() const
{
    return m_position == topLeft || m_position == top || m_position == topRight;
}

bool QZElementHandle::bottomSideHandle() const
{
    return m_position == bottomRight || m_position == bottom || m_position == bottomLeft;
}

QZElementHandle QZElementHandle::verticalFlippedHandle() const
{
    return mirrored(*this, right);
}

QZElementHandle QZElementHandle::horizontalFlippedHandle() const
{
    return mirrored(*this, top);
}

QZElementHandle QZElementHandle::rotatedHandleByDegrees(double degrees) const
{
    if (!std::isfinite(degrees))
        return *this;
    // fmod() keeps the quotient within 8 steps either way, so it fits an int. 100 degrees is 2.2
    // steps and rounds to 2, taking topLeft to topRight; -30 rounds to -1 and takes it to left.
    return handle(*this, int(std::lround(std::fmod(degrees, 360.0) / degreesPerStep)));
}

QCursor QZElementHandle::cursorForScaling() const
{
    // Opposite handles share a cursor.
    static constexpr std::array cursors{EaselCursor::scaleDiagLeft, EaselCursor::scaleUpDown,
                                        EaselCursor::scaleDiagRight, EaselCursor::scaleLeftRight};
    // Opposites lie four apart, so bottomRight (4) wraps to entry 0, the one for topLeft.
    return isNone() ? QCursor(Qt::ArrowCursor) : easelCursor(cursors[std::size_t(m_position) % cursors.size()]);
}

QCursor QZElementHandle::cursorForRotation() const
{
    static constexpr std::array cursors{EaselCursor::rotateTopLeft,     EaselCursor::rotateTop,
                                        EaselCursor::rotateTopRight,    EaselCursor::rotateRight,
                                        EaselCursor::rotateBottomRight, EaselCursor::rotateBottom,
                                        EaselCursor::rotateBottomLeft,  EaselCursor::rotateLeft};
    // Indexed by position without wrapping; none is 8, one past the end, and must be caught first.
    return isNone() ? QCursor(Qt::ArrowCursor) : easelCursor(cursors[std::size_t(m_position)]);
}

} // namespace qz
