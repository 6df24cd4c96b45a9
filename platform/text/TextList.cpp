/*
 * Turns a marker format and an item number into the text before that item. marker() cuts out the
 * first braced keyword, expand() maps it to a bullet or a written number, and the result replaces
 * keyword and braces. Bullets ignore the number.
 */
#include <platform/text/TextList.h>

#include <optional>
#include <utility>

namespace qz {
namespace {

QString letters(int number)
{
    // The loop below would leave zero or less as an empty marker.
    if (number < 1)
        return QString::number(number);
    constexpr int alphabetSize = 26;
    QString result;
    // There is no zero digit, hence the minus one in both places: 26 gives "z", and 27 gives "a",
    // then 1, so "aa".
    for (; number > 0; number = (number - 1) / alphabetSize)
        result.prepend(QChar(u'a' + (number - 1) % alphabetSize));
    return result;
}

QString romanNumeral(int number)
{
    constexpr int largestNumeral = 3999;
    if (number < 1 || number > largestNumeral)
        return QString::number(number);
    static constexpr std::pair<int, QStringView> numerals[] = {
        {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
        {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
    QString result;
    // Values must stay in descending order, with the subtractive pairs among them: 1994 becomes m,
    // cm, xc, iv.
    for (const auto &[value, numeral] : numerals) {
        for (; number >= value; number -= value)
            result += numeral;
    }
    return result;
}

std::optional<QString> expand(QStringView keyword, int number)
{
    static constexpr std::pair<QStringView, char16_t> bullets[] = {
        {u"box", u'\u25AB'},  {u"check", u'\u2713'},  {u"circle", u'\u25E6'}, {u"diamond", u'\u25C6'},
        {u"disc", u'\u2022'}, {u"hyphen", u'\u2043'}, {u"square", u'\u25AA'}};
    for (const auto &[name, bullet] : bullets) {
        if (keyword == name)
            return QString(QChar(bullet));
    }
    if (keyword == u"decimal")
        return QString::number(number);
    if (keyword == u"octal")
        return QString::number(number, 8);
    if (keyword == u"lower-alpha")
        return letters(number);
    if (keyword == u"upper-alpha")
        return letters(number).toUpper();
    if (keyword == u"lower-roman")
        return romanNumeral(number);
    if (keyword == u"upper-roman")
        return romanNumeral(number).toUpper();
    // Distinguishes an unknown keyword, for which marker() returns the format unchanged, braces
    // included.
    return std::nullopt;
}

} // namespace

TextList::TextList(QString markerFormat)
    : m_markerFormat(std::move(markerFormat))
{}

QString TextList::marker(int itemNumber) const
{
    const qsizetype open = m_markerFormat.indexOf(u'{');
    const qsizetype close = m_markerFormat.indexOf(u'}', open + 1);
    if (open < 0 || close < 0)
        return m_markerFormat;
    // In "({decimal})" the braces are at 1 and 9, so 7 characters are looked up and 9 replaced;
    // item 3 gives "(3)".
    const auto expansion = expand(QStringView(m_markerFormat).sliced(open + 1, close - open - 1), itemNumber);
    return expansion ? QString(m_markerFormat).replace(open, close - open + 1, *expansion) : m_markerFormat;
}

} // namespace qz
