/*
 * Steps through local days from one end of a range towards the other, turning each day and the
 * aligned wall-clock time into an instant. days() refuses an open end without a limit and leaves
 * the walk itself to boundedDays().
 */
#include <almanac/model/DateWalk.h>

namespace qz {

namespace {

// Far beyond both ends of an unbounded range, and far within what the arithmetic can hold.
constexpr DateInterval alignableDates{{-1'000'000'000'000}, {1'000'000'000'000}};

} // namespace

AlmanacError::AlmanacError(Code code)
    : std::runtime_error(code == Code::invalidDateRange ? "invalid date range" : "failed to align date")
    , m_code(code)
{}

DateWalkResult days(const LocalCalendar &calendar, const DateInterval &inRange, SearchDirection direction,
                    Date alignedToDate, std::optional<std::size_t> maxResults, const DateFilter &filteringResults,
                    QZDaysOfWeek onDays)
{
    if (!maxResults && (inRange.start == Date::distantPast() || inRange.end == Date::distantFuture()))
        throw AlmanacError(AlmanacError::Code::invalidDateRange);
    return boundedDays(calendar, inRange, direction, alignedToDate, maxResults, filteringResults, onDays);
}

DateWalkResult boundedDays(const LocalCalendar &calendar, const DateInterval &inRange, SearchDirection direction,
                           Date alignedToDate, std::optional<std::size_t> maxResults,
                           const DateFilter &filteringResults, QZDaysOfWeek onDays)
{
    const bool forward = direction == SearchDirection::forward;
    const Date nearEnd = forward ? inRange.start : inRange.end;
    const Date farEnd = forward ? inRange.end : inRange.start;
    // Only these two dates are converted to local time. The far end is merely compared with, so it
    // needs no check.
    if (!alignableDates.contains(nearEnd) || !alignableDates.contains(alignedToDate))
        throw AlmanacError(AlmanacError::Code::failedToAlignDate);
    const auto comesBefore = [forward](Date a, Date b) { return forward ? a < b : a > b; };

    LocalTime position{calendar.localTime(nearEnd).day, calendar.localTime(alignedToDate).time};
    // Aligned to midnight, a near end on 5 March starts the walk at 6 March 0:00. Going forward
    // this passes over midnight on the 5th even if the range starts right there, which is why
    // EventSchedule::dates() starts a second early.
    if (position.time == QTime(0, 0))
        position.day = position.day.addDays(1);

    DateWalkResult result;
    // Without any weekday the loop below would never end, since skipped days do not reach its
    // far-end test.
    if (comesBefore(farEnd, calendar.resolve(position)) || (onDays & QZDaysOfWeek::allDays) == QZDaysOfWeek::noDays)
        return result;

    for (;; position.day = position.day.addDays(forward ? 1 : -1)) {
        // Tested before another date is sought, so moreRemaining does not promise that one exists.
        // A limit of 0 returns at once with it set.
        if (maxResults && result.dates.size() >= *maxResults) {
            result.moreRemaining = true;
            return result;
        }
        // A walk on Mondays only, with a far end on Tuesday, therefore runs on to the next Monday
        // and offers that date to the filter.
        if (!onDays.containsWeekdayOf(position.day))
            continue;

        const Date date = calendar.resolve(position);
        if (!filteringResults || !filteringResults(date))
            result.dates.push_back(date);
        if (!comesBefore(date, farEnd))
            return result;
    }
}

} // namespace qz
