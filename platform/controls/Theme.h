#pragma once

#include <platform/Export.h>

#include <QColor>
#include <QPalette>

namespace qz {

/// A neutral grey, from 0 (black) to 1 (white).
inline QColor grey(double white, double alpha = 1)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

PLATFORM_EXPORT QPalette darkPalette();

/// Makes a widget dark whatever the desktop's theme, along with every descendant it has or gets, menus and popups
/// included. Native styles ignore palettes, so these widgets are also given a style that does not.
PLATFORM_EXPORT void applyDarkTheme(QWidget *widget);

} // namespace qz
