#pragma once

#include <easel/Export.h>
#include <easel/element/QZSelectionHandleType.h>

#include <QColor>
#include <QCursor>
#include <QRectF>

#include <array>

namespace qz {

/// Sizes in screen points: the canvas divides them by its magnification.
inline constexpr double QZElementHandleSize = 6.0;
inline constexpr double QZElementHandleStrokeWidth = 0.5;
inline constexpr double QZElementLockedHandleStrokeWidth = 1.0;
inline constexpr double QZElementBoundsStrokeWidth = 0.5;

inline constexpr QColor QZElementBoundsStrokeColor{102, 102, 255};
inline constexpr QColor QZElementBoundsLockedStrokeColor{204, 204, 204};

/// One of the eight grab handles of a frame with its location, or no handle.
class EASEL_EXPORT QZElementHandle
{
public:
    /// Clockwise on screen.
    enum class Position { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left, none };
    using enum Position;
    static constexpr std::array positions{topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left};

    constexpr QZElementHandle(Position position = none, QPointF point = {})
        : m_position(position)
        , m_point(position == none ? QPointF() : point)
    {}

    /// The handle at its place on `frame`.
    static QZElementHandle onFrame(Position position, const QRectF &frame);
    /// `handle` moved `shiftedBy` places clockwise, with the same point.
    static QZElementHandle handle(const QZElementHandle &handle, int shiftedBy);

    constexpr Position position() const { return m_position; }
    constexpr bool isNone() const { return m_position == none; }
    /// The member of an element's enabled handles that stands for this one.
    QZSelectionHandleType selectionHandleType() const;

    /// Always (0, 0) for no handle.
    constexpr QPointF point() const { return m_point; }
    void setPoint(QPointF point) { *this = {m_position, point}; }
    /// The square of that side around the point; the zero rectangle for no handle.
    QRectF rectWith(double side) const;

    bool leftSideHandle() const;
    bool rightSideHandle() const;
    bool topSideHandle() const;
    bool bottomSideHandle() const;
    /// Whether the handle lies on one of the vertical sides, corners included.
    bool verticalHandle() const { return leftSideHandle() || rightSideHandle(); }
    /// Whether the handle lies on one of the horizontal sides, corners included.
    bool horizontalHandle() const { return topSideHandle() || bottomSideHandle(); }

    /// Mirrored top to bottom, with the same point.
    QZElementHandle verticalFlippedHandle() const;
    /// Mirrored left to right, with the same point.
    QZElementHandle horizontalFlippedHandle() const;
    /// Where this handle lands once the frame is turned clockwise by `degrees`, to the nearest 45.
    QZElementHandle rotatedHandleByDegrees(double degrees) const;

    QCursor cursorForScaling() const;
    QCursor cursorForRotation() const;

    /// Compares positions, not points.
    friend constexpr bool operator==(const QZElementHandle &a, const QZElementHandle &b)
    {
        return a.m_position == b.m_position;
    }

private:
    Position m_position;
    QPointF m_point;
};

} // namespace qz
