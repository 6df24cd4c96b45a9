#pragma once

#include <almanac/model/DateWalk.h>

#include <set>

namespace qz {

/// When an event happens, as a plain value, with the rules that keep its four fields consistent under an edit.
struct EventSchedule
{
    Date start;
    QZDaysOfWeek days = {};
    std::optional<Date> end = {};
    std::set<Date> exclusions = {};

    bool isRecurring() const { return days != QZDaysOfWeek::noDays; }

    /// From the whole second of the start, where its first occurrence falls, to the end of the repetition. Never
    /// reversed, whatever was stored.
    DateInterval interval() const;

    /// The dates of the repetition within a range, each on a whole second that a timestamp message can hold. Throws
    /// AlmanacError as the walk does, for a range that is unbounded where the event is too: an end at the distant past
    /// or future, with no limit. A range that ends beyond those dates is bounded.
    DateWalkResult dates(const LocalCalendar &calendar, const DateInterval &range, std::optional<std::size_t> limit,
                         bool reversed) const;

    /// The start goes to a whole second and takes the exclusions along. It pushes the end ahead of it, and turns the
    /// weekdays with it if it leaves them.
    void moveStart(const LocalCalendar &calendar, Date date);

    /// The start advances to the first occurrence, and exclusions on days that no longer repeat are dropped.
    void changeDays(const LocalCalendar &calendar, QZDaysOfWeek newDays);

    /// An end before the start becomes the start.
    void changeEnd(std::optional<Date> date);
};

} // namespace qz
