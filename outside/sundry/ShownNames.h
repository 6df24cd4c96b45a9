#pragma once

#include <outside/sundry/Export.h>

#include <QString>

class QFontMetrics;

namespace qz {

/// `name` as one line, the form in which a name that the user gives is kept, compared and shown: each run of spaces of
/// any kind (no-break, ideographic and the rest), line breaks and tabs becomes one space, and the ends are trimmed.
/// What would break the entry of a menu or disguise it goes: other control characters, marks and overrides of
/// direction, zero-width spaces, word joiners, byte-order marks, soft hyphens, the Hangul fillers, noncharacters and
/// halves of broken surrogate pairs. Letters of every script, marks, emoji and the format signs that show stay, and so
/// do a zero-width joiner or non-joiner between two characters that stay (as in an emoji sequence, or in the scripts
/// that write with them), a variation selector after one, and the tags of a flag's sequence. A name that the user gives
/// and that is empty in this form is no name.
SUNDRY_EXPORT QString cleanedName(const QString &name);

/// The widest that a name is shown in a menu, in average characters of its font.
inline constexpr int longestShownName = 40;

/// `name` elided in the middle where it is wider than `longestShownName` characters of `metrics`, for a menu entry:
/// a menu is as wide as its widest entry.
SUNDRY_EXPORT QString elidedName(const QString &name, const QFontMetrics &metrics);

/// A name that data gives, a device's or a format's, as one line: as cleanedName() gives it, but with every control
/// character shown as a space.
SUNDRY_EXPORT QString shownLine(const QString &name);
/// shownLine() elided as elidedName() does, for one entry of a menu.
SUNDRY_EXPORT QString shownName(const QString &name, const QFontMetrics &metrics);

} // namespace qz
