#pragma once

#include <outside/sundry/Date.h>

#include <QDate>
#include <QLocale>
#include <QTimeZone>

#include <utility>

namespace qz {

/// What a calendar and a clock on the wall show, to the second.
struct SUNDRY_EXPORT LocalTime
{
    QDate day;
    QTime time;

    /// Wall-clock seconds since 1970, counting every day as 24 hours.
    std::int64_t toSeconds() const;
    static LocalTime fromSeconds(std::int64_t seconds);

    /// The same reading for Qt's formatters and editors. It is marked as UTC, where every reading exists just once.
    QDateTime toDateTime() const;

    bool operator==(const LocalTime &) const = default;
};

/// The Gregorian calendar in one time zone: converts between instants and wall-clock readings. Usable on any thread.
class SUNDRY_EXPORT LocalCalendar
{
public:
    explicit LocalCalendar(QTimeZone zone);

    /// In the current WallClock's zone, as it is at the time of the call.
    static LocalCalendar current();

    const QTimeZone &timeZone() const { return m_zone; }

    LocalTime localTime(Date date) const;

    /// The instant of a reading. One that a clock change skips gives the next time that exists; one that occurs twice
    /// gives its first instance.
    Date resolve(const LocalTime &local) const;

    /// The first instant after `date` at which the wall clock shows a whole hour.
    Date dateForNextHour(Date date) const;

    /// The whole seconds that a date can be picked at in this zone: those that a timestamp message can hold, up to the
    /// last second of the year 9999 on the wall clock, which is as far as Qt's date editor goes.
    DateInterval pickableDates() const;

private:
    QTimeZone m_zone;
    QByteArray m_zoneId;
};

/// 1 for Sunday to 7 for Saturday.
inline int weekdayNumber(QDate day)
{
    return day.dayOfWeek() % 7 + 1;
}

/// How far either way the offsets of a zone are searched for a clock change that its data do not list.
inline constexpr std::int64_t longestSpanSearched = 2 * 366 * secondsPerDay;

/// The seconds [begin, end) around `instant` over which the zone keeps the offset it has then, found from its offsets
/// alone, as for a zone whose data list no further change; each bound at most `longestSpanSearched` away.
SUNDRY_EXPORT std::pair<std::int64_t, std::int64_t> offsetSpanFromOffsets(const QTimeZone &zone, std::int64_t instant);

/// The locale's short time format, with seconds.
SUNDRY_EXPORT QString timeFormatWithSeconds(const QLocale &locale);

} // namespace qz
