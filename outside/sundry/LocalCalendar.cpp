#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/WallClock.h>

#include <QRegularExpression>

#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>

namespace qz {

namespace {

constexpr std::int64_t julianDayOfEpoch = 2'440'588;
constexpr std::int64_t widestOffset = 16 * secondsPerHour;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// The seconds [begin, end) between two clock changes.
struct OffsetSpan
{
    std::int64_t begin = std::numeric_limits<std::int64_t>::min();
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
    int offset = 0;
};

int offsetAt(const QTimeZone &zone, std::int64_t instant)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC));
}

/// The bound of the run of `offset` that holds at `instant`, found from the offsets alone by steps of a day towards
/// `limit`: forward, the first instant with another offset; backward, the earliest of the run. `limit` if the run
/// lasts so long. Clock changes lie more than a day apart.
std::int64_t offsetChange(const QTimeZone &zone, std::int64_t instant, int offset, std::int64_t limit)
{
    const std::int64_t step = limit < instant ? -secondsPerDay : secondsPerDay;
    std::int64_t same = instant;
    std::int64_t other = instant;
    do {
        same = other;
        other = step > 0 ? std::min(same + step, limit) : std::max(same + step, limit);
        if (other == same)
            return limit;
    } while (offsetAt(zone, other) == offset);
    while (std::abs(other - same) > 1) {
        const std::int64_t middle = same + (other - same) / 2;
        (offsetAt(zone, middle) == offset ? same : other) = middle;
    }
    return step > 0 ? other : same;
}

} // namespace

std::pair<std::int64_t, std::int64_t> offsetSpanFromOffsets(const QTimeZone &zone, std::int64_t instant)
{
    const int offset = offsetAt(zone, instant);
    return {offsetChange(zone, instant, offset, instant - longestSpanSearched),
            offsetChange(zone, instant, offset, instant + longestSpanSearched)};
}

namespace {

OffsetSpan lookUpSpan(const QTimeZone &zone, std::int64_t instant)
{
    if (!zone.isValid())
        return {};

    const QDateTime at = QDateTime::fromSecsSinceEpoch(instant, Qt::UTC);
    OffsetSpan span{.offset = zone.offsetFromUtc(at)};
    // Qt answers "no transition" when asked exactly at a zone's last listed change, and a system's zone data may end
    // early; a zone with daylight time still changes its clocks, so its span is never taken as open-ended.
    const bool keepsChanging = zone.hasDaylightTime();
    if (const QDateTime change = zone.previousTransition(at.addSecs(1)).atUtc; change.isValid())
        span.begin = std::min<std::int64_t>(change.toSecsSinceEpoch(), instant);
    else if (keepsChanging)
        span.begin = instant;
    QDateTime change = zone.nextTransition(at).atUtc;
    if (!change.isValid() && keepsChanging)
        change = zone.nextTransition(at.addSecs(1)).atUtc;
    if (change.isValid())
        span.end = std::max<std::int64_t>(change.toSecsSinceEpoch(), instant + 1);
    else if (keepsChanging)
        std::tie(span.begin, span.end) = offsetSpanFromOffsets(zone, instant);
    return span;
}

// QTimeZone takes microseconds for each answer, and a walk over the days asks about the same few spans again and again.
OffsetSpan spanAt(const QTimeZone &zone, const QByteArray &zoneId, std::int64_t instant)
{
    thread_local struct
    {
        QByteArray zoneId;
        std::map<std::int64_t, OffsetSpan> spansByEnd;
    } known;

    if (known.zoneId != zoneId)
        known = {zoneId, {}};
    if (const auto it = known.spansByEnd.upper_bound(instant);
        it != known.spansByEnd.end() && it->second.begin <= instant)
        return it->second;

    const OffsetSpan span = lookUpSpan(zone, instant);
    known.spansByEnd[span.end] = span;
    return span;
}

} // namespace

std::int64_t LocalTime::toSeconds() const
{
    return (day.toJulianDay() - julianDayOfEpoch) * secondsPerDay + time.msecsSinceStartOfDay() / 1000;
}

LocalTime LocalTime::fromSeconds(std::int64_t seconds)
{
    const std::int64_t days = floorDivide(seconds, secondsPerDay);
    return {QDate::fromJulianDay(days + julianDayOfEpoch),
            QTime::fromMSecsSinceStartOfDay(int(seconds - days * secondsPerDay) * 1000)};
}

QDateTime LocalTime::toDateTime() const
{
    return {day, time, Qt::UTC};
}

LocalCalendar::LocalCalendar(QTimeZone zone)
    : m_zone(std::move(zone))
    , m_zoneId(m_zone.id())
{}

LocalCalendar LocalCalendar::current()
{
    return LocalCalendar(WallClock::current().timeZone());
}

LocalTime LocalCalendar::localTime(Date date) const
{
    return LocalTime::fromSeconds(date.seconds + spanAt(m_zone, m_zoneId, date.seconds).offset);
}

Date LocalCalendar::resolve(const LocalTime &local) const
{
    const std::int64_t reading = local.toSeconds();
    OffsetSpan span = spanAt(m_zone, m_zoneId, reading - widestOffset);
    while (reading - span.offset >= span.end)
        span = spanAt(m_zone, m_zoneId, span.end);
    // A reading that is too late for one span and too early for the next lies in the gap between them.
    return {std::max(reading - span.offset, span.begin), 0};
}

Date LocalCalendar::dateForNextHour(Date date) const
{
    for (std::int64_t from = date.seconds + 1;;) {
        const OffsetSpan span = spanAt(m_zone, m_zoneId, from);
        const std::int64_t hour = floorDivide(from + span.offset + secondsPerHour - 1, secondsPerHour);
        if (const std::int64_t instant = hour * secondsPerHour - span.offset; instant < span.end)
            return {instant, 0};
        from = span.end;
    }
}

DateInterval LocalCalendar::pickableDates() const
{
    const Date lastShown = resolve({QDate(9999, 12, 31), QTime(23, 59, 59)});
    return {timestampDates.start, std::min(lastShown, timestampDates.end.flooredToSecond())};
}

QString timeFormatWithSeconds(const QLocale &locale)
{
    static const QRegularExpression minutesAlone(QStringLiteral("([:.]?)mm(?![:.]?s)"));
    return locale.timeFormat(QLocale::ShortFormat).replace(minutesAlone, QStringLiteral("\\1mm\\1ss"));
}

} // namespace qz
