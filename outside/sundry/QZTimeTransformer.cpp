/*
 * Converts between numbers and clock text in both directions. Writing rounds to whole hundredths
 * or frames first and splits the count afterwards, while reading goes through one pattern for both
 * notations. Both time-code functions must use the same rule for the first frame of a second, or
 * written text would read back as another frame. The formatters adapt these functions to fields in
 * seconds.
 */
#include <outside/sundry/QZTimeTransformer.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

// Fits a qint64, and a double still holds each whole number up to it exactly.
constexpr double largestCount = 1e15;

// Drops the sign, which callers add back: -2.6 gives 3, and infinity gives the limit.
qint64 wholeCount(double value)
{
    return std::isnan(value) ? 0 : std::llround(std::min(std::abs(value), largestCount));
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

QString clockText(bool negative, qint64 seconds, bool showZeroHours)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString lead =
        hours > 0 || showZeroHours ? QString::number(hours) + u':' + twoDigits(minutes) : twoDigits(minutes);
    return (negative ? "-" : "") + lead + u':' + twoDigits(seconds % 60);
}

struct ParsedTime
{
    double sign;
    double seconds;
    std::optional<double> frames;
};

std::optional<ParsedTime> parse(const QString &text)
{
    // The groups are sign, hours, minutes, seconds and frames. Minutes and seconds may pass 59, so
    // "90:00" is 5400 seconds.
    static const QRegularExpression form(
        R"(\A(-?)(?:(?:(\d{1,9}):)?(\d{1,9}):)?(\d{1,12}(?:[.,]\d*)?|[.,]\d+)(?:;(\d{1,6}))?\z)");
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).replace(u',', u'.').toDouble(); };
    return ParsedTime{match.capturedLength(1) > 0 ? -1.0 : 1.0, number(2) * 3600 + number(3) * 60 + number(4),
                      match.capturedLength(5) > 0 ? std::optional(number(5)) : std::nullopt};
}

// NaN fails the comparisons and so is refused.
bool isUsable(double frameRate)
{
    return frameRate >= 1e-3 && frameRate <= 1e6;
}

// Rounding must not carry a frame that starts exactly on a second over to the next or the last.
constexpr double slack = 1e-6;

// The first frame that starts no earlier than `seconds`: at a rate of 29.97, second 1 gives 30 and
// second 2 gives 60.
double firstFrameAt(double seconds, double frameRate)
{
    return std::ceil(seconds * frameRate - slack);
}

} // namespace

QString QZTimeTransformer::transformSecondsToString(double seconds, bool showZeroHours, bool showSubSeconds)
{
    // Rounding comes before the split so that it carries: 59.999 becomes 6000 hundredths,
    // "01:00.00". A value that rounds to 0, such as -0.001, loses its sign.
    const qint64 hundredths = wholeCount(seconds * 100);
    const QString clock = clockText(seconds < 0 && hundredths > 0, hundredths / 100, showZeroHours);
    return showSubSeconds ? clock + u'.' + twoDigits(hundredths % 100) : clock;
}

std::optional<double> QZTimeTransformer::transformStringToSeconds(const QString &text)
{
    const std::optional<ParsedTime> time = parse(text);
    return time && !time->frames ? std::optional(time->sign * time->seconds) : std::nullopt;
}

QString QZTimeTransformer::transformTimeCodeToString(double frames, double frameRate)
{
    if (!isUsable(frameRate))
        return transformTimeCodeToString(0, 1);
    const auto count = double(wholeCount(frames));
    // At a rate of 29.97, frame 29 is "0:00:00;29" and frame 30 is "0:00:01;00".
    const double seconds = std::floor((count + slack) / frameRate);
    return clockText(frames < 0 && count > 0, wholeCount(seconds), true) + u';'
           + twoDigits(wholeCount(count - firstFrameAt(seconds, frameRate)));
}

std::optional<double> QZTimeTransformer::transformStringToTimeCode(const QString &text, double frameRate)
{
    const std::optional<ParsedTime> time = parse(text);
    if (!time || !isUsable(frameRate))
        return std::nullopt;
    // The frame part is not held to the rate: at 25, "0:01;30" gives 25 + 30 = 55.
    return time->sign * (firstFrameAt(time->seconds, frameRate) + time->frames.value_or(0));
}

SecondsFormatter::SecondsFormatter(bool showZeroHours)
    : m_showZeroHours(showZeroHours)
{}

QString SecondsFormatter::text(double seconds) const
{
    return QZTimeTransformer::transformSecondsToString(seconds, m_showZeroHours, true);
}

std::optional<double> SecondsFormatter::value(const QString &text) const
{
    return QZTimeTransformer::transformStringToSeconds(text);
}

TimeCodeFormatter::TimeCodeFormatter(double frameRate)
    : m_frameRate(frameRate)
{}

QString TimeCodeFormatter::text(double seconds) const
{
    return QZTimeTransformer::transformTimeCodeToString(seconds * m_frameRate, m_frameRate);
}

std::optional<double> TimeCodeFormatter::value(const QString &text) const
{
    const std::optional<double> frames = QZTimeTransformer::transformStringToTimeCode(text, m_frameRate);
    // An unusable rate has already given none, so this does not divide by zero.
    return frames ? std::optional(*frames / m_frameRate) : std::nullopt;
}

} // namespace qz
