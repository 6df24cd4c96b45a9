#pragma once

#include <loupe/LoupeBundle.h>

#include <QColor>

#include <optional>

namespace qz {

/// What the parts of the inspector share.
namespace Inspector {

inline const Bundle &bundle()
{
    return loupeBundle();
}

inline QString bundleID()
{
    return bundle().identifier();
}

/// The badge on the thumbnail of an item whose media is missing.
inline constexpr QLatin1StringView invalidActionWarning{"Invalid Action Warning"};

/// The band that a transparent title bar would need above the outline. The inspector window has an ordinary title bar
/// and keeps no such band.
inline constexpr int titleBarHeightSpacing = 25;

} // namespace Inspector

/// The colour of the lines between stacked panels. None, for the desktop's own, until an inspector window is built.
LOUPE_EXPORT extern std::optional<QColor> LoupeStackSeparatorColor;

} // namespace qz
