#pragma once

#include <outside/sundry/Export.h>
#include <platform/controls/Formatter.h>

namespace qz {

/// Shows a value, divided by the conversion ratio, in the user's locale and followed by a unit. Ties round to even.
/// Typed text may leave the unit out.
class SUNDRY_EXPORT QZCustomNumberFormatter : public Formatter
{
public:
    /// `conversionRatio` is the value of one shown unit; an unusable one (see usableUnitRatio()) counts as 1.
    explicit QZCustomNumberFormatter(const QString &labelString = {}, bool withSpace = false,
                                     double conversionRatio = 1);

    QString text(double value) const override;
    std::optional<double> value(const QString &text) const override;

    /// Limits of the value, not of the shown number. Text beyond them is refused; showing is not limited.
    std::optional<double> minimum;
    std::optional<double> maximum;
    /// What empty text stands for; without it, empty text is refused.
    std::optional<double> defaultValue;
    /// Whether a shown number with a fraction is accepted.
    bool allowsFloats = true;

    /// The shown number is rounded to a multiple of this; 0 for none.
    double roundingIncrement = 0;
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 2;
    bool usesGroupingSeparator = false;
    /// Shown in place of a value of exactly 0.
    std::optional<QString> zeroSymbol;
    QString notANumberSymbol = QStringLiteral("----");

private:
    QString m_label;
    bool m_withSpace;
    double m_ratio;
};

/// Shows canvas points: "12.5 pt".
class SUNDRY_EXPORT QZPointNumberFormatter : public QZCustomNumberFormatter
{
public:
    QZPointNumberFormatter();
};

/// Shows a fraction as a whole percentage of `modifier`: 1.0 is "100%".
class SUNDRY_EXPORT QZPercentNumberFormatter : public QZCustomNumberFormatter
{
public:
    explicit QZPercentNumberFormatter(double modifier = 1);
};

} // namespace qz
