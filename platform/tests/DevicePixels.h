#pragma once

#include <QRect>
#include <QWidget>

#include <cmath>

/// Where windows lie on a screen's device pixels, for the tests of windows at fractional scales.
namespace qz::test {

/// Where Qt lays a rectangle of points on the device pixels of a screen at (0, 0): its position and its size are
/// scaled and rounded apart.
inline QRect onDevice(const QRect &rect, double scale)
{
    return {QPoint(qRound(rect.x() * scale), qRound(rect.y() * scale)),
            QSize(qRound(rect.width() * scale), qRound(rect.height() * scale))};
}

/// The device pixels that a shown window's frame covers. Its inside is laid on them from the points that it was
/// given, as the platform window is; its title bar and border are known only as Qt rounds them to points, so each is
/// taken at the most pixels that round to it. (The frame geometry in points would hide a pixel too many.)
inline QRect frameOnDevice(const QWidget &window)
{
    const double scale = window.devicePixelRatioF();
    const QRect inside = window.geometry();
    const QRect frame = window.frameGeometry();
    const auto widest = [scale](int points) { return points > 0 ? int(std::ceil((points + 0.5) * scale)) - 1 : 0; };
    return onDevice(inside, scale)
        .marginsAdded({widest(inside.left() - frame.left()), widest(inside.top() - frame.top()),
                       widest(frame.right() - inside.right()), widest(frame.bottom() - inside.bottom())});
}

/// The device pixels of an area of a screen at (0, 0) that are surely on it: its size in points is rounded from
/// pixels, so at a fractional scale it is taken at the fewest pixels that round to it. At a whole scale a screen's
/// pixels are taken to be its points times the scale.
inline QRect areaOnDevice(const QRect &area, double scale)
{
    if (scale == std::round(scale))
        return onDevice(area, scale);
    const auto fewest = [scale](int points) { return int(std::ceil((points - 0.5) * scale)); };
    const QPoint first(int(std::ceil((area.x() + 0.5) * scale)) - 1, int(std::ceil((area.y() + 0.5) * scale)) - 1);
    const QPoint end(area.x() > 0 ? fewest(area.x()) + fewest(area.width()) : fewest(area.width()),
                     area.y() > 0 ? fewest(area.y()) + fewest(area.height()) : fewest(area.height()));
    return {first, QSize(end.x() - first.x(), end.y() - first.y())};
}

} // namespace qz::test
