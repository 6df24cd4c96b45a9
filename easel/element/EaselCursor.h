#pragma once

#include <easel/Export.h>

#include <QCursor>

namespace qz {

/// The canvas's own pointer shapes.
enum class EaselCursor {
    scaleUpDown,
    scaleLeftRight,
    scaleDiagRight,
    scaleDiagLeft,
    rotateTopLeft,
    rotateTop,
    rotateTopRight,
    rotateRight,
    rotateBottomRight,
    rotateBottom,
    rotateBottomLeft,
    rotateLeft,
    penTool,
    penToolClose,
};

/// The cursor, sharp on the densest screen. Repeated calls return cursors that compare equal. Without its image a
/// pen cursor is the system's crosshair, and any other the system's up-down cursor.
EASEL_EXPORT QCursor easelCursor(EaselCursor cursor);

} // namespace qz
