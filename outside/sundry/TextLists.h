/*
 * Gives each marker style a function that builds its text list from a marker format at the call,
 * so nothing is kept between calls and no call depends on another. The word in braces names the
 * kind of marker, and what stands outside the braces is punctuation around it. Being inline, the
 * functions can be included in several source files without clashing at link time.
 */
#pragma once

#include <platform/text/TextList.h>

/// One text list for each marker style. No two have the same marker format.
namespace qz::textLists {

// clang-format off
inline TextList box() { return TextList(QStringLiteral("{box}")); }
inline TextList check() { return TextList(QStringLiteral("{check}")); }
inline TextList circle() { return TextList(QStringLiteral("{circle}")); }
inline TextList diamond() { return TextList(QStringLiteral("{diamond}")); }
inline TextList disc() { return TextList(QStringLiteral("{disc}")); }
inline TextList hyphen() { return TextList(QStringLiteral("{hyphen}")); }
inline TextList square() { return TextList(QStringLiteral("{square}")); }
// The one numbering here that has a single form, without punctuation.
inline TextList octal() { return TextList(QStringLiteral("{octal}")); }
// From here on each numbering has three forms: a full stop after it, a closing parenthesis after
// it, or parentheses on both sides. Only this punctuation tells the formats of one numbering
// apart.
inline TextList decimal() { return TextList(QStringLiteral("{decimal}.")); }
inline TextList decimalParenthesis() { return TextList(QStringLiteral("{decimal})")); }
inline TextList decimalParentheses() { return TextList(QStringLiteral("({decimal})")); }
inline TextList lowerAlpha() { return TextList(QStringLiteral("{lower-alpha}.")); }
inline TextList lowerAlphaParenthesis() { return TextList(QStringLiteral("{lower-alpha})")); }
inline TextList lowerAlphaParentheses() { return TextList(QStringLiteral("({lower-alpha})")); }
inline TextList upperAlpha() { return TextList(QStringLiteral("{upper-alpha}.")); }
inline TextList upperAlphaParenthesis() { return TextList(QStringLiteral("{upper-alpha})")); }
inline TextList upperAlphaParentheses() { return TextList(QStringLiteral("({upper-alpha})")); }
inline TextList lowerRoman() { return TextList(QStringLiteral("{lower-roman}.")); }
inline TextList lowerRomanParenthesis() { return TextList(QStringLiteral("{lower-roman})")); }
inline TextList lowerRomanParentheses() { return TextList(QStringLiteral("({lower-roman})")); }
inline TextList upperRoman() { return TextList(QStringLiteral("{upper-roman}.")); }
inline TextList upperRomanParenthesis() { return TextList(QStringLiteral("{upper-roman})")); }
inline TextList upperRomanParentheses() { return TextList(QStringLiteral("({upper-roman})")); }
// clang-format on

} // namespace qz::textLists
