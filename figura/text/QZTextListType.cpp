/*
 * Maps list marker types to their text lists, and back from raw values and marker formats. One
 * table, ordered like the marker enum, serves both directions: a type is cast to an index into it,
 * and the position at which a format is found becomes a type again. The menu of numbered markers
 * also decides which types count as numbered, and so how a menu title is built.
 */
#include <figura/text/QZTextListType.h>
#include <outside/sundry/TextLists.h>
#include <platform/RawValue.h>

#include <QStringList>

#include <algorithm>
#include <array>

namespace qz {
namespace {

/// Indexed by marker type.
const auto &allTextLists()
{
    using namespace textLists;
    // The order must match QZTextListMarkerType entry for entry, as positions are cast to and from
    // it: box() sits at index 4 because box has the value 4. A type added to the enum needs its
    // list at the same position.
    static const std::array lists{disc(),
                                  decimal(),
                                  decimalParenthesis(),
                                  decimalParentheses(),
                                  box(),
                                  check(),
                                  circle(),
                                  diamond(),
                                  hyphen(),
                                  square(),
                                  octal(),
                                  lowerAlpha(),
                                  lowerAlphaParenthesis(),
                                  lowerAlphaParentheses(),
                                  upperAlpha(),
                                  upperAlphaParenthesis(),
                                  upperAlphaParentheses(),
                                  lowerRoman(),
                                  lowerRomanParenthesis(),
                                  lowerRomanParentheses(),
                                  upperRoman(),
                                  upperRomanParenthesis(),
                                  upperRomanParentheses()};
    return lists;
}

} // namespace

std::optional<QZTextListType> textListTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZTextListType::numbered);
}

QList<QZTextListMarkerType> markerTypes(QZTextListType type)
{
    using enum QZTextListMarkerType;
    switch (type) {
    case QZTextListType::bulleted:
        return {disc, box, check, circle, diamond, hyphen, square};
    case QZTextListType::numbered:
        return {decimal,    decimalParenthesis,    decimalParentheses,
                lowerRoman, lowerRomanParenthesis, lowerRomanParentheses,
                upperRoman, upperRomanParenthesis, upperRomanParentheses,
                lowerAlpha, lowerAlphaParenthesis, lowerAlphaParentheses,
                upperAlpha, upperAlphaParenthesis, upperAlphaParentheses};
    case QZTextListType::none:
        break;
    }
    return {};
}

std::optional<QZTextListMarkerType> textListMarkerTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZTextListMarkerType::upperRomanParentheses);
}

std::optional<QZTextListMarkerType> textListMarkerTypeFromMarkerFormat(const QString &markerFormat)
{
    const auto &lists = allTextLists();
    const auto found = std::ranges::find(lists, markerFormat, &TextList::markerFormat);
    // A format that is not in the table leaves the index at 23, one past upperRomanParentheses
    // (22), which the range check is there to turn into no value.
    return textListMarkerTypeFromRawValue(int(found - lists.begin()));
}

TextList textList(QZTextListMarkerType type)
{
    return allTextLists().at(size_t(type));
}

QString menuTitle(QZTextListMarkerType type)
{
    const TextList list = textList(type);
    if (parentType(type) == QZTextListType::bulleted)
        return list.marker(0);
    return QStringList{list.marker(1), list.marker(2), list.marker(3), list.marker(4)}.join(u' ');
}

QZTextListType parentType(QZTextListMarkerType type)
{
    // Whatever the numbered menu leaves out counts as bulleted, so octal does too, and menuTitle()
    // then shows its single marker 0.
    return markerTypes(QZTextListType::numbered).contains(type) ? QZTextListType::numbered : QZTextListType::bulleted;
}

} // namespace qz
