#pragma once

#include <platform/Export.h>

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace qz {

/// Keeps a window's frame, title bar and border included, on the screens each time it is shown: one that reaches past
/// every screen's available area is moved onto the nearest and shrunk to fit it. The window manager's decorations are
/// known only once the window is on screen, so the frame is looked at again then.
PLATFORM_EXPORT void keepWindowOnScreen(QWidget &window);

/// Restores a frame that QWidget::saveGeometry() gave, and keeps it on the screens as keepWindowOnScreen() does. False,
/// with the window untouched, for data that hold no frame.
PLATFORM_EXPORT bool restoreWindowFrame(QWidget &window, const QByteArray &saved);

/// Where a frame goes, given the available areas of the screens: unchanged when every part of it lies on one of them,
/// even across two, or else moved onto the area nearest its centre and shrunk to fit it.
PLATFORM_EXPORT QRect frameOnScreens(const QRect &frame, const QList<QRect> &availableAreas);

/// Where a window's inside goes so that its frame, the inside with `margins` around it, lies where frameOnScreens()
/// puts it. The inside is never made smaller than `minimumInside`: a window that cannot shrink enough starts at the
/// area's leading and top edges.
PLATFORM_EXPORT QRect insideOnScreens(const QRect &inside, const QMargins &margins, const QList<QRect> &availableAreas,
                                      QSize minimumInside = {});

/// How a screen lays points on its device pixels: a position p at origin + round((p - origin) × scale) and a length l
/// over round(l × scale), each rounded apart. Its available area is rounded from device pixels the same way.
struct DeviceScale
{
    QPoint origin;
    double scale = 1;
};

/// The screen that holds the point that `position` lies in or, where none does, the screen nearest to it: Qt may give
/// a pointer on a screen's last pixels as the point just past it. None only when there are no screens.
PLATFORM_EXPORT QScreen *screenNearest(QPointF position);

/// How Qt lays points on the device pixels of `screen`.
PLATFORM_EXPORT DeviceScale deviceScaleOf(const QScreen &screen);

/// Where a window's inside goes, moved and shrunk no more than it must, so that once the screen has rounded it its
/// frame, the inside with `margins` around it, covers only device pixels of the `available` area. The margins and the
/// area are in points as Qt gives them, rounded from device pixels; where that leaves unclear how many pixels they
/// span, each margin is taken at its widest and the area at its narrowest. The inside is never made smaller than
/// `minimumInside`: a window that cannot shrink enough starts at the area's leading and top edges.
PLATFORM_EXPORT QRect insideOnDevicePixels(const QRect &inside, const QMargins &margins, const QRect &available,
                                           DeviceScale screen, QSize minimumInside = {});

} // namespace qz
