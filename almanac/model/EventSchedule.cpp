#include <almanac/model/EventSchedule.h>

#include <utility>

namespace qz {

namespace {

/// Moves by days and wall-clock time, not by elapsed seconds, so that each exclusion still meets its occurrence when a
/// clock change lies under the move.
std::set<Date> movedExclusions(const LocalCalendar &calendar, const std::set<Date> &exclusions, const LocalTime &from,
                               const LocalTime &to)
{
    if (from == to)
        return exclusions;

    std::set<Date> moved;
    for (const Date exclusion : exclusions) {
        LocalTime local = calendar.localTime(exclusion);
        // On a day that skips the event's time, the occurrence reads later than the time it stands for. An exclusion
        // stands for the occurrence in the second it lies in.
        if (calendar.resolve({local.day, from.time}) == exclusion.flooredToSecond())
            local.time = from.time;
        const auto reading = LocalTime::fromSeconds(local.toSeconds() + to.toSeconds() - from.toSeconds());
        // One moved past the years that a message can hold could meet no occurrence, and would spoil the writing.
        if (const Date date{calendar.resolve(reading).seconds, exclusion.nanos}; timestampDates.contains(date))
            moved.insert(moved.end(), date);
    }
    return moved;
}

} // namespace

DateInterval EventSchedule::interval() const
{
    const Date first = start.flooredToSecond();
    return {first, isRecurring() ? std::max(first, end.value_or(Date::distantFuture())) : first};
}

DateWalkResult EventSchedule::dates(const LocalCalendar &calendar, const DateInterval &range,
                                    std::optional<std::size_t> limit, bool reversed) const
{
    const auto span = interval().intersection(range);
    if (!span)
        return {};

    // Unbounded is an end that the caller left open and the event too. One that the caller closed, if only beyond the
    // years that a message can hold, bounds the walk however far the event goes on.
    const bool isUnbounded = (range.start == Date::distantPast() && span->start == Date::distantPast())
                             || (range.end == Date::distantFuture() && span->end == Date::distantFuture());
    if (!limit && isUnbounded)
        throw AlmanacError(AlmanacError::Code::invalidDateRange);

    // What lies beyond those years is dropped below, so the walk need not go there. Going forward, the walk reaches an
    // occurrence at midnight from the day before, and so too one that a clock change has pushed there: it would miss
    // either right at the range's start, the first instant of those years included. Going back, it ends on the date
    // at the range's start, which must not count as one inside the range when the limit is reached there.
    const auto within = span->intersection(timestampDates);
    if (!within)
        return {};
    DateInterval walked = *within;
    if (!reversed)
        walked.start = walked.start.addingSeconds(-1);

    // Dates fall on whole seconds, and an exclusion with a fraction still stands for the one it lies in. The first
    // instant of the year 10000 is no date that can be written.
    const auto isExcluded = [this](Date date) {
        const auto found = exclusions.lower_bound(date);
        return found != exclusions.end() && found->seconds == date.seconds;
    };
    const auto isDropped = [&](Date date) {
        return !span->contains(date) || !timestampDates.contains(date) || isExcluded(date);
    };
    // Bounded above, so an end that reads as the distant past or future is no open one here.
    return boundedDays(calendar, walked, reversed ? SearchDirection::backward : SearchDirection::forward, start, limit,
                       isDropped, days);
}

void EventSchedule::moveStart(const LocalCalendar &calendar, Date date)
{
    const LocalTime from = calendar.localTime(start);
    start = date.flooredToSecond();
    const LocalTime to = calendar.localTime(start);

    changeEnd(end);
    exclusions = movedExclusions(calendar, exclusions, from, to);
    if (isRecurring() && !days.containsWeekdayOf(to.day))
        changeDays(calendar, days.rotated(weekdayNumber(to.day) - weekdayNumber(from.day)));
}

void EventSchedule::changeDays(const LocalCalendar &calendar, QZDaysOfWeek newDays)
{
    const QZDaysOfWeek removed = std::exchange(days, newDays) - newDays;

    // The start sets the time of every occurrence, so it must not settle on one that a clock change has displaced.
    const std::vector<Date> first = dates(calendar, {interval().start, Date::distantFuture()}, 1, false).dates;
    if (!first.empty() && first.front() > start
        && calendar.localTime(first.front()).time == calendar.localTime(start).time)
        start = first.front();

    std::erase_if(exclusions, [&](Date date) { return removed.containsWeekdayOf(calendar.localTime(date).day); });
}

void EventSchedule::changeEnd(std::optional<Date> date)
{
    end = date ? std::optional(std::max(*date, start)) : std::nullopt;
}

} // namespace qz
