/*
 * Tests how numbers, percentages, times and time codes are written and read back. Most cases are
 * worked examples; two others sweep many values, one against QLocale's own output and one through
 * a round trip. The tests that need a certain locale change the default for the whole process, so
 * they note the previous one first and set it again at the end.
 */
#include <outside/sundry/NumberFormatters.h>
#include <outside/sundry/QZTimeTransformer.h>
#include <platform/controls/Formatter.h>
#include <testing/Testing.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <random>

namespace qz {
namespace {

using namespace QZTimeTransformer;

TEST(NumberFormatter, ShowsTheValueDividedByTheRatioAndLimitsTheValue)
{
    // Here 72 points make an inch, and the flag puts a space before the unit. The limits are in
    // points and bind value(); text() also shows numbers outside them.
    QZCustomNumberFormatter inches("in", true, 72);
    inches.minimum = 5;
    inches.maximum = 10000;

    EXPECT_EQ(inches.text(108), "1.5 in");
    // 9 / 72 is 0.125, a tie that comes out as 0.12.
    EXPECT_EQ(inches.text(9), "0.12 in");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(inches.text(-0.01), "0 in");
    EXPECT_EQ(inches.value("2in"), 144);
    // 10000 / 72 is shown as 138.89, which multiplied back gives 10000.08. This must be read as
    // the maximum and not refused.
    EXPECT_EQ(inches.value(inches.text(10000)), 10000);
    // In points, 0.01 is 0.72 and below the minimum, and 200 is 14400 and above the maximum. Empty
    // input is refused as no default value is set.
    for (const char *refused : {"", "abc", "0.01", "200", "nan", "inf", "2 cm"})
        EXPECT_EQ(inches.value(refused), std::nullopt) << refused;
}

TEST(NumberFormatter, AnUnusableRatioCountsAsOne)
{
    // The smallest denormal is positive and finite, but its reciprocal is infinite.
    for (const double ratio : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(ratio);
        const QZCustomNumberFormatter millimetres("mm", false, ratio);
        EXPECT_EQ(millimetres.text(150), "150mm");
        EXPECT_EQ(millimetres.value("150mm"), 150);
    }
}

TEST(NumberFormatter, PercentagesAreFractions)
{
    QZPercentNumberFormatter percent;
    percent.defaultValue = 1;
    percent.minimum = 0.2;
    EXPECT_EQ(percent.text(1.5), "150%");
    // A bare number counts as percent, and the minimum itself is accepted.
    EXPECT_EQ(percent.value("20"), 0.2);
    // Blank input gives the default value.
    EXPECT_EQ(percent.value(" "), 1);
    // The ratio divides here too: 1 / 0.5 is 2, or 200%.
    EXPECT_EQ(QZPercentNumberFormatter(0.5).text(1), "200%");
}

TEST(NumberFormatter, ParsesItsOwnOutputInAnotherLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    QZPointNumberFormatter points;
    points.usesGroupingSeparator = true;
    // German swaps the two separators of English, so a parser that assumed a decimal point would
    // misread this.
    EXPECT_EQ(points.text(1234.5), "1.234,5 pt");
    EXPECT_EQ(points.value(points.text(1234.5)), 1234.5);
    QLocale::setDefault(previous);
}

TEST(NumberFormatter, WritesTheRoundedValueAsTheLocaleWritesIt)
{
    const QLocale previous;
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(3);
    const auto someValue = [&] {
        // Powers of ten from -2 to 15, multiplied below by 0 to 2 in steps of a millionth, cover
        // small fractions up to 2 * 10^15.
        const double magnitude = std::pow(10.0, double(random() % 18) - 2);
        const double value = double(random() % 2000001) / 1000000 * magnitude;
        return random() % 2 ? value : -value;
    };
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English), QLocale(QLocale::German),
                                  QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        QLocale::setDefault(locale);
        for (const int digits : {0, 1, 2, 3}) {
            for (const bool grouped : {false, true}) {
                QZCustomNumberFormatter formatter("pt", true, 1);
                formatter.minimumFractionDigits = formatter.maximumFractionDigits = digits;
                formatter.usesGroupingSeparator = grouped;
                QLocale writer = locale;
                writer.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
                for (int i = 0; i < 300; ++i) {
                    const double value = someValue();
                    // Rounding is done by fixedPoint() beforehand, so QLocale contributes only
                    // digits, separators and sign.
                    const QString expected = writer.toString(fixedPoint(value, digits).toDouble(), 'f', digits) + " pt";
                    ASSERT_EQ(formatter.text(value), expected)
                        << locale.name().toStdString() << " " << digits << " " << value;
                }
            }
        }
    }
    QLocale::setDefault(QLocale::c());
    QZCustomNumberFormatter trimmed("", false, 1);
    // With the fraction digits left at their defaults, trailing zeros go: 12.0 becomes 12, while
    // 12.25 keeps both digits.
    for (const auto &[value, text] : {std::pair(12.0, "12"), {12.5, "12.5"}, {-0.001, "0"}, {-12.25, "-12.25"}})
        EXPECT_EQ(trimmed.text(value), text) << value;
    QLocale::setDefault(previous);
}

TEST(TimeTransformer, SecondsRoundWithCarryAndParseInShortForms)
{
    // Rounded to hundredths this is 60.00 seconds, which must carry into the minutes and not read
    // 00:60.00.
    EXPECT_EQ(transformSecondsToString(59.999, false, true), "01:00.00");
    // Without hundredths the half second is cut off, not rounded up to 04. Hours appear unasked
    // because there is one.
    EXPECT_EQ(transformSecondsToString(-3723.5, false, false), "-1:02:03");
    // The first flag forces the hours, the second adds the hundredths.
    EXPECT_EQ(transformSecondsToString(5, true, true), "0:00:05.00");
    EXPECT_EQ(transformStringToSeconds("1:02:03.5"), 3723.5);
    EXPECT_EQ(transformStringToSeconds("2:03"), 123);
    EXPECT_EQ(transformStringToSeconds("-.5"), -0.5);
    // Refused are an empty part, a fourth part and a separator other than the colon.
    for (const char *refused : {"", "soon", "1::2", "1:2:3:4", "1;02"})
        EXPECT_EQ(transformStringToSeconds(refused), std::nullopt) << refused;
}

TEST(TimeTransformer, EveryFrameSurvivesItsTimeCode)
{
    for (const double rate : {24.0, 30000.0 / 1001, 59.94}) {
        // Dividing by the rate and multiplying again can land just below a whole frame, so plain
        // truncation could lose one. The step of 61 varies the frame's place within its second.
        for (int frame = 0; frame < 40000; frame += 61)
            ASSERT_EQ(transformStringToTimeCode(transformTimeCodeToString(frame / rate * rate, rate), rate), frame);
    }
    // 61 seconds of 25 frames are 1525, which leaves 12.
    EXPECT_EQ(transformTimeCodeToString(1537, 25), "0:01:01;12");
    // A rate of zero is written as a zero time code but cannot be read back.
    EXPECT_EQ(transformTimeCodeToString(10, 0), "0:00:00;00");
    EXPECT_EQ(transformStringToTimeCode("1", 0), std::nullopt);
}

} // namespace
} // namespace qz
