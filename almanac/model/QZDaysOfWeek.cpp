/*
 * Translates sets of weekdays to and from message day numbers, and matches them with calendar
 * dates. It all rests on the order of eachDayArray, where index i stands for day number i + 1.
 * Reading accepts days in any order, and writing puts them out from Sunday on.
 */
#include <almanac/model/QZDaysOfWeek.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/wireform/ProtobufSerializableError.h>

#include <QStringList>

namespace qz {

namespace {

constexpr int daysPerWeek = 7;

QString describe(const std::vector<wire::Calendar_Event_DayOfWeek> &days)
{
    QStringList numbers;
    for (const int day : days)
        numbers.append(QString::number(day));
    return u'[' + numbers.join(u", ") + u']';
}

} // namespace

std::optional<QZDaysOfWeek> QZDaysOfWeek::fromWeekdayComponent(int weekday)
{
    if (weekday < 1 || weekday > daysPerWeek)
        return std::nullopt;
    return eachDayArray[weekday - 1];
}

QZDaysOfWeek QZDaysOfWeek::fromProtoData(const std::vector<wire::Calendar_Event_DayOfWeek> &days)
{
    QZDaysOfWeek result;
    for (const int number : days) {
        const auto day = fromWeekdayComponent(number);
        // A set cannot record a repeated day, so [2, 2] fails at the second 2. The error carries
        // the whole list as well as the offending number.
        if (!day || result.contains(*day))
            throw ProtobufSerializableError(describe(days), QStringLiteral("recurrenceDays"), number);
        result |= *day;
    }
    return result;
}

std::vector<wire::Calendar_Event_DayOfWeek> QZDaysOfWeek::protoData() const
{
    std::vector<wire::Calendar_Event_DayOfWeek> days;
    for (int i = 0; i < daysPerWeek; ++i) {
        if (contains(eachDayArray[i]))
            days.push_back(wire::Calendar_Event_DayOfWeek(i + 1));
    }
    return days;
}

bool QZDaysOfWeek::containsWeekdayOf(QDate day) const
{
    return contains(eachDayArray[weekdayNumber(day) - 1]);
}

QZDaysOfWeek QZDaysOfWeek::rotated(int shift) const
{
    QZDaysOfWeek result;
    for (int i = 0; i < daysPerWeek; ++i) {
        // The remainder of the shift lies between -6 and 6, and adding a week keeps the index from
        // going negative. Sunday moved by -1 gives (0 - 1 + 7) % 7 = 6, which is Saturday.
        if (contains(eachDayArray[i]))
            result |= eachDayArray[(i + shift % daysPerWeek + daysPerWeek) % daysPerWeek];
    }
    return result;
}

} // namespace qz
