/*
 * Prints a double in fixed notation through a stack buffer, then drops the sign that rounding can
 * leave on a zero.
 */
#include <platform/controls/Formatter.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace qz {

Formatter::~Formatter() = default;

QString fixedPoint(double value, int fractionDigits)
{
    // This limit bounds the text: a sign, 309 digits, a point and 17 decimals make 328 characters,
    // which the buffer holds.
    constexpr int mostFractionDigits = 17;
    std::array<char, 330> buffer; // the largest double has 309 digits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                      std::clamp(fractionDigits, 0, mostFractionDigits));
    std::string_view text(buffer.data(), result.ptr);
    // −0.004 with two digits comes out as "-0.00" and loses its sign; "-0.01" contains another
    // digit and keeps it.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == text.npos)
        text.remove_prefix(1);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace qz
