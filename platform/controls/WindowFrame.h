#pragma once

#include <platform/Export.h>

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>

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

} // namespace qz
