#include <outside/sundry/NumberFormatters.h>
#include <outside/sundry/UnitRatio.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace qz {

QZCustomNumberFormatter::QZCustomNumberFormatter(const QString &labelString, bool withSpace, double conversionRatio)
    : m_label(labelString)
    , m_withSpace(withSpace && !labelString.isEmpty())
    , m_ratio(usableUnitRatio(conversionRatio))
{}

QString QZCustomNumberFormatter::text(double value) const
{
    if (value == 0 && zeroSymbol)
        return *zeroSymbol;
    double shown = value / m_ratio;
    if (roundingIncrement > 0)
        shown = std::nearbyint(shown / roundingIncrement) * roundingIncrement;
    if (!std::isfinite(shown))
        return notANumberSymbol;

    // Rounded here, because QLocale rounds ties away from zero.
    int digits = std::max(minimumFractionDigits, maximumFractionDigits);
    QString rounded = fixedPoint(shown, digits);
    for (; digits > minimumFractionDigits && rounded.endsWith(u'0'); --digits)
        rounded.chop(1);

    if (digits == 0 && rounded.endsWith(u'.'))
        rounded.chop(1);
    const QString unit = m_withSpace ? " " + m_label : m_label;
    QLocale locale;
    // A locale that writes digits, point and minus as these are, with no group to set apart, writes the text as it
    // stands: rounded to no more digits than a double holds, it reads back as the value that it was made from. A drag
    // shows a new position at each step, and reading it back costs more than the rest.
    const qsizetype point = rounded.indexOf(u'.');
    const qsizetype integerDigits = (point < 0 ? rounded.size() : point) - (rounded.startsWith(u'-') ? 1 : 0);
    const qsizetype allDigits = integerDigits + (point < 0 ? 0 : rounded.size() - point - 1);
    if (allDigits <= std::numeric_limits<double>::digits10 && (!usesGroupingSeparator || integerDigits <= 3)
        && locale.zeroDigit() == u"0" && locale.decimalPoint() == u"." && locale.negativeSign() == u"-")
        return rounded + unit;
    locale.setNumberOptions(usesGroupingSeparator ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(rounded.toDouble(), 'f', digits) + unit;
}

std::optional<double> QZCustomNumberFormatter::value(const QString &text) const
{
    QString number = text.trimmed();
    if (number.isEmpty())
        return defaultValue;
    if (number.endsWith(m_label, Qt::CaseInsensitive))
        number = number.chopped(m_label.size()).trimmed();

    bool parsed = true;
    double shown = number == zeroSymbol ? 0 : QLocale().toDouble(number, &parsed);
    if (!parsed)
        shown = number.toDouble(&parsed);
    const double value = shown * m_ratio;
    if (!parsed || !std::isfinite(value) || (!allowsFloats && shown != std::trunc(shown)))
        return std::nullopt;

    // A limit is itself shown rounded, and that text has to be accepted.
    for (const auto &[limit, beyond] : {std::pair(minimum, value < minimum), std::pair(maximum, value > maximum)}) {
        if (limit && beyond)
            return m_ratio != 1 && this->text(value) == this->text(*limit) ? limit : std::nullopt;
    }
    return value;
}

QZPointNumberFormatter::QZPointNumberFormatter()
    : QZCustomNumberFormatter(QStringLiteral("pt"), true)
{}

QZPercentNumberFormatter::QZPercentNumberFormatter(double modifier)
    : QZCustomNumberFormatter(QStringLiteral("%"), false, usableUnitRatio(modifier) / 100)
{
    maximumFractionDigits = 0;
}

} // namespace qz
