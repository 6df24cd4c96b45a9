#pragma once

#include <platform/Export.h>

#include <QList>

class QWidget;

namespace qz {

/// The controls in `root` that Tab can reach, hidden ones included, in the order of the layouts that hold them.
PLATFORM_EXPORT QList<QWidget *> tabStops(QWidget *root);

/// Makes Tab run through the widgets in this order. They have to be in one window.
PLATFORM_EXPORT void chainTabOrder(const QList<QWidget *> &widgets);

} // namespace qz
