#include <outside/sundry/NumberFormatters.h>
#include <outside/sundry/UnitRatio.h>

#include <QLocale>

#include <cmath>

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

    QLocale locale;
    locale.setNumberOptions(usesGroupingSeparator ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(rounded.toDouble(), 'f', digits) + (m_withSpace ? " " : "") + m_label;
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
