#pragma once

#include <figura/Export.h>
#include <platform/text/TextList.h>

#include <QList>

#include <optional>

/// The vocabulary from which a host builds its list menus.
namespace qz {

enum class QZTextListType { none, bulleted, numbered };

enum class QZTextListMarkerType {
    disc,
    decimal,
    decimalParenthesis,
    decimalParentheses,
    box,
    check,
    circle,
    diamond,
    hyphen,
    square,
    octal, ///< Counts as bulleted, and is in no menu.
    lowerAlpha,
    lowerAlphaParenthesis,
    lowerAlphaParentheses,
    upperAlpha,
    upperAlphaParenthesis,
    upperAlphaParentheses,
    lowerRoman,
    lowerRomanParenthesis,
    lowerRomanParentheses,
    upperRoman,
    upperRomanParenthesis,
    upperRomanParentheses,
};

FIGURA_EXPORT std::optional<QZTextListType> textListTypeFromRawValue(int rawValue);
/// The marker styles offered for that kind of list, in menu order.
FIGURA_EXPORT QList<QZTextListMarkerType> markerTypes(QZTextListType type);

FIGURA_EXPORT std::optional<QZTextListMarkerType> textListMarkerTypeFromRawValue(int rawValue);
FIGURA_EXPORT std::optional<QZTextListMarkerType> textListMarkerTypeFromMarkerFormat(const QString &markerFormat);
FIGURA_EXPORT TextList textList(QZTextListMarkerType type);
/// The bullet, or the markers of the first four items.
FIGURA_EXPORT QString menuTitle(QZTextListMarkerType type);
FIGURA_EXPORT QZTextListType parentType(QZTextListMarkerType type);

} // namespace qz
