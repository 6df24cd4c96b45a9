#pragma once

#include <outside/sundry/Export.h>

#include <QByteArray>
#include <QList>
#include <QRect>

class QWidget;

namespace qz {

/// Restores a frame that QWidget::saveGeometry() gave. One of which any part lies off every screen comes back within
/// the available area of the nearest screen, shrunk if need be. False, with the window untouched, for data that
/// hold no frame.
SUNDRY_EXPORT bool restoreWindowFrame(QWidget &window, const QByteArray &saved);

/// Where a frame goes, given the available areas of the screens: unchanged when every part of it lies on one of them,
/// even across two, or else moved onto the area nearest its centre and shrunk to fit it.
SUNDRY_EXPORT QRect frameOnScreens(const QRect &frame, const QList<QRect> &availableAreas);

} // namespace qz
