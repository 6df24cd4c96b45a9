#pragma once

#include <outside/sundry/Export.h>

#include <QString>

class QFontMetrics;

namespace qz {

/// `name` as one line, the form in which a name that the user gives is kept, compared and shown: each run of line
/// breaks, tabs and spaces becomes one space, other control characters and halves of broken surrogate pairs go, and
/// the ends are trimmed. Letters of every script, marks, emoji and their joiners stay as they are.
SUNDRY_EXPORT QString cleanedName(const QString &name);

/// The widest that a name is shown in a menu, in average characters of its font.
inline constexpr int longestShownName = 40;

/// `name` elided in the middle where it is wider than `longestShownName` characters of `metrics`, for a menu entry:
/// a menu is as wide as its widest entry.
SUNDRY_EXPORT QString elidedName(const QString &name, const QFontMetrics &metrics);

} // namespace qz
