#pragma once

#include <outside/sundry/Export.h>

#include <QByteArray>

class QWidget;

namespace qz {

/// Restores a frame that QWidget::saveGeometry() gave. One that lies off every screen, wholly or in part, comes back
/// within the available area of the nearest screen, shrunk if need be. False, with the window untouched, for data that
/// hold no frame.
SUNDRY_EXPORT bool restoreWindowFrame(QWidget &window, const QByteArray &saved);

} // namespace qz
