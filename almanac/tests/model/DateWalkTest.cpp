/*
 * Checks how dates repeat from day to day, first through days() alone and then through the
 * occurrences of whole events. The raw walk may return a date outside its range, while occurrences
 * keep to the range, the series and its exclusions. Most cases sit in tables of readings that one
 * loop runs through the same checks. Text is read and printed in the current time zone, which the
 * ManualClock sets, so each test creates its clock before it makes any date.
 */
#include <almanac/model/DateWalk.h>
#include <almanac/tests/support/Events.h>

namespace qz::test {
namespace {

constexpr auto forward = SearchDirection::forward;
constexpr auto backward = SearchDirection::backward;

TEST(DateWalk, VisitsEachDayAndStopsOnOrPastTheFarEnd)
{
    const ManualClock clock;
    // Forward, the walk ends with the first date on or past the far end: 03-04 09:00 to 03-06
    // 09:00 at 10:00 still yields 03-06 10:00, an hour past it. Backward, it begins on the day of
    // the range's end, even if that date lies after the end, and finishes with the first date on
    // or before the start, such as 03-03 10:00 for a start of 03-04 09:00. A midnight walk that
    // starts at midnight leaves that midnight out.
    const struct
    {
        const char *from, *to;
        SearchDirection direction;
        const char *time;
        // No value means no limit, whereas 0 yields no dates and leaves only moreRemaining to tell
        // whether there was a range to walk: false from 03-04 09:00 to itself, true when the end
        // is two days later.
        std::optional<std::size_t> limit;
        const char *dates;
        bool more;
    } cases[] = {
        {"03-04 09:00", "03-06 09:00", forward, "10:00", {}, "03-04 10:00, 03-05 10:00, 03-06 10:00", false},
        {"03-04 09:00", "03-05 09:00", backward, "10:00", {}, "03-05 10:00, 03-04 10:00, 03-03 10:00", false},
        {"03-04 10:00", "03-04 10:00", forward, "10:00", {}, "03-04 10:00", false},
        {"03-04 10:00", "03-04 15:00", backward, "10:00", {}, "03-04 10:00", false},
        {"03-04 09:00", "03-04 09:00", forward, "10:00", 0, "", false},
        {"03-04 09:00", "03-06 09:00", forward, "10:00", 0, "", true},
        {"03-04 09:00", "03-06 09:00", forward, "10:00", 2, "03-04 10:00, 03-05 10:00", true},
        {"03-04 09:00", "03-05 10:00", forward, "10:00", 2, "03-04 10:00, 03-05 10:00", false},
        {"03-04 00:00", "03-06 00:00", forward, "00:00", {}, "03-05 00:00, 03-06 00:00", false},
        // Only the day of a clock change is displaced, also when the walk begins on it.
        {"03-10 00:00", "03-11 02:30", forward, "02:30", {}, "03-10 03:00, 03-11 02:30", false},
        {"11-02 03:00", "11-03 12:00", backward, "03:00", {}, "11-03 03:00, 11-02 03:00", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at " << c.time);
        // 2024-01-01 only carries the time of day. The walk must take its wall-clock reading, not
        // its distance from UTC, or 02:30 would come out as 03:30 on 03-11, in summer time.
        const auto result = days(LocalCalendar::current(), {at(QString("2024-") + c.from), at(QString("2024-") + c.to)},
                                 c.direction, at(QString("2024-01-01 ") + c.time), c.limit);
        EXPECT_EQ(readings(result.dates), c.dates);
        EXPECT_EQ(result.moreRemaining, c.more);
    }
}

TEST(DateWalk, AnUnboundedRangeNeedsALimitWhichCountsOnlyKeptDates)
{
    const ManualClock clock;
    const Date start = at("2024-03-04 10:00");
    const DateInterval range{start, Date::distantFuture()};
    EXPECT_THROW(days(LocalCalendar::current(), range, forward, start), AlmanacError);
    // A limit does not rescue a range that starts at the smallest possible number of seconds.
    EXPECT_THROW(days(LocalCalendar::current(), {{INT64_MIN}, start}, forward, start, 1), AlmanacError);

    bool drop = true;
    // The callback returns true for a date to leave out. It answers false, true, false and so on,
    // so 03-04 stays and 03-05 goes. Five days are visited to keep three, and a limit that counted
    // visited days would end at 03-06.
    const auto result = days(LocalCalendar::current(), range, forward, start, 3, [&](Date) { return drop = !drop; });
    EXPECT_EQ(readings(result.dates), "03-04 10:00, 03-06 10:00, 03-08 10:00");
    EXPECT_TRUE(result.moreRemaining);
}

TEST(Occurrences, KeepToWeekdaysSpanAndExactExclusions)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-02-26 10:00", Days::monday | Days::wednesday);
    // The Monday occurrence on 03-11 at 10:00 is an hour past this end, so it must be missing,
    // although the raw walk would return such a date.
    const DateInterval week{at("2024-03-04 09:00"), at("2024-03-11 09:00")};
    EXPECT_EQ(readings(event->occurrences(week, {}).occurrences), "03-04 10:00, 03-06 10:00");
    EXPECT_EQ(readings(event->occurrences(week, {}, true).occurrences), "03-06 10:00, 03-04 10:00");

    // An exclusion has to match to the second: 10:00:01 leaves the occurrence at 10:00:00 in
    // place.
    event->setRecurrenceExclusionDates({at("2024-03-04 10:00"), at("2024-03-06 10:00:01")});
    EXPECT_EQ(readings(event->occurrences(week, {}).occurrences), "03-06 10:00");

    // An endless range without a limit does not throw here as it does in days(). It logs this
    // warning and gives the event's own start, even though 02-26 lies before the range.
    expectWarning("invalid date range provided");
    EXPECT_EQ(readings(event->occurrences({week.start, Date::distantFuture()}, {}).occurrences), "02-26 10:00");

    // The end date is inclusive, so the occurrence at exactly 03-11 10:00 counts. Nine are asked
    // for and four come, because 03-04 is still excluded.
    event->setRecurrenceEndDate(at("2024-03-11 10:00"));
    EXPECT_EQ(firstReadings(event, 9), "02-26 10:00, 02-28 10:00, 03-06 10:00, 03-11 10:00");
}

TEST(Occurrences, AOneOffEventHeedsNeitherLimitNorExclusions)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-03-04 10:00");
    event->addRecurrenceExclusionDate(event->date());
    // A limit of 0 would leave a series with nothing, but the single date is returned even so, and
    // also although it is excluded.
    EXPECT_EQ(event->occurrences({clock.time, event->date()}, 0).occurrences.size(), 1U);
    // The range still applies: an end just before the event leaves it out.
    EXPECT_TRUE(event->occurrences({clock.time, event->date().justBefore()}, 1).occurrences.empty());
}

TEST(Occurrences, MidnightBelongsToTheDayItBegins)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-03-04 00:00", Days::allDays);
    EXPECT_EQ(firstReadings(event->copy(), 2), "03-04 00:00, 03-05 00:00");
    const Date midnight = at("2024-03-06 00:00");
    // A range of a single instant has to find the occurrence at that instant from either side.
    // Midnight is the hard case, since it borders on two days.
    for (const bool reversed : {false, true})
        EXPECT_EQ(readings(event->occurrences({midnight, midnight}, 1, reversed).occurrences), "03-06 00:00");
}

/// A reading in the current zone, as "10000-01-02" for its midnight or "0001-01-01 00:00:01"; or "past", "future",
/// and "before" the distant past.
Date rangeEnd(const QString &text)
{
    if (text == "past")
        return Date::distantPast();
    if (text == "future")
        return Date::distantFuture();
    if (text == "before")
        return Date::distantPast().addingSeconds(-secondsPerDay);
    // The parts are split by hand because Qt's ISO date format expects four-digit years and could
    // not read 10000-01-02.
    const QStringList parts = text.section(' ', 0, 0).split('-');
    const QTime time = text.contains(' ') ? QTime::fromString(text.section(' ', 1), Qt::ISODate) : QTime(0, 0);
    return LocalCalendar::current().resolve({QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()), time});
}

/// As "0001-01-01 00:00", with the seconds unless they are zero.
QString fullReadings(const QZEventOccurrenceList &occurrences)
{
    QStringList texts;
    for (const QZEventOccurrence &occurrence : occurrences) {
        const LocalTime local = LocalCalendar::current().localTime(occurrence.date);
        texts.append(local.toDateTime().toString(local.time.second() ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm"));
    }
    return texts.join(", ");
}

// In New York the last instant that a message can hold is 18:59:59 on 9999-12-31, in Tokyo 08:59:59 on 10000-01-01;
// in UTC the first one is midnight on 0001-01-01, a Monday.
TEST(Occurrences, EveryRangeWithinTheYearsAMessageCanHoldGivesItsOccurrences)
{
    ManualClock clock;
    const struct
    {
        const char *zone;
        const char *start;
        Days days;
        // Rows that set this have a range that begins after the event's start, so excluding the
        // start must not change what they expect.
        bool isStartExcluded;
        const char *from, *to;
        std::optional<std::size_t> limit;
        const char *occurrences;
    } cases[] = {
        {"America/New_York",
         "9999-12-25 09:00",
         Days::allDays,
         true,
         "9999-12-30",
         "10000-01-02",
         {},
         "9999-12-30 09:00, 9999-12-31 09:00"},
        {"Asia/Tokyo",
         "9999-12-30 08:00",
         Days::allDays,
         true,
         "9999-12-31",
         "10000-01-02",
         {},
         "9999-12-31 08:00, 10000-01-01 08:00"},
        {"UTC", "0001-01-01 00:00", Days::allDays, false, "past", "future", 2, "0001-01-01 00:00, 0001-01-02 00:00"},
        {"UTC",
         "0001-01-01 00:00",
         Days::allDays,
         false,
         "before",
         "0001-01-02",
         {},
         "0001-01-01 00:00, 0001-01-02 00:00"},
        {"UTC", "0001-01-01 00:00", Days::monday | Days::wednesday, false, "past", "0001-01-08", 3,
         "0001-01-01 00:00, 0001-01-03 00:00, 0001-01-08 00:00"},
        {"America/New_York", "0001-01-01 00:00", Days::allDays, false, "past", "future", 2,
         "0001-01-01 00:00, 0001-01-02 00:00"},
        // One second after the first instant, the walk must not take the instant before for an open end.
        {"UTC",
         "0001-01-01 00:00",
         Days::allDays,
         false,
         "0001-01-01 00:00:01",
         "0001-01-04",
         {},
         "0001-01-02 00:00, 0001-01-03 00:00, 0001-01-04 00:00"},
        {"UTC",
         "0001-01-01 00:00:01",
         Days::allDays,
         false,
         "past",
         "0001-01-04",
         {},
         "0001-01-01 00:00:01, 0001-01-02 00:00:01, 0001-01-03 00:00:01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " from " << c.from << " to " << c.to);
        // The zone has to be set before the event and the range are made, because both are read
        // from text in the current zone.
        clock.zone = QTimeZone(c.zone);
        const QZEventPtr event = makeEvent(c.start, c.days);
        if (c.isStartExcluded)
            event->addRecurrenceExclusionDate(event->date());
        const DateInterval range{rangeEnd(c.from), rangeEnd(c.to)};
        EXPECT_EQ(fullReadings(event->occurrences(range, c.limit).occurrences), QString(c.occurrences));
        // Backward from an endless range, a limit of 2 would have to pick the last two dates
        // instead of the first two, so such rows are only walked forward.
        if (range.end != Date::distantFuture()) {
            // Both directions must find the same dates. That holds with a limit too, because the
            // one bounded row that has a limit asks for 3 and has exactly 3 in its range.
            QZEventOccurrenceList backward = event->occurrences(range, c.limit, true).occurrences;
            std::ranges::reverse(backward);
            EXPECT_EQ(fullReadings(backward), QString(c.occurrences)) << "backward";
        }
    }
}

// More remain only when the limit ends the walk while it is still inside the range, not when the date that reaches the
// limit also ends the walk.
TEST(Occurrences, MoreRemainOnlyWhenTheLimitCutsTheRangeShort)
{
    const ManualClock clock;
    const struct
    {
        const char *from, *to;
        bool reversed;
        std::size_t limit;
        const char *occurrences;
        // True does not promise another occurrence. Backward from 03-05 12:00 to 03-04 11:00, the
        // limit of 2 is reached at 03-04 12:00, an hour short of the range's start, so more is
        // reported although 03-03 12:00 is already outside.
        bool more;
    } cases[] = {
        {"03-04 12:00", "03-05 12:00", false, 2, "03-04 12:00, 03-05 12:00", false},
        {"03-04 12:00", "03-05 12:00", true, 2, "03-05 12:00, 03-04 12:00", false},
        {"03-04 12:00", "03-04 12:00", false, 1, "03-04 12:00", false},
        {"03-04 12:00", "03-04 12:00", true, 1, "03-04 12:00", false},
        {"03-04 12:00", "03-06 12:00", false, 2, "03-04 12:00, 03-05 12:00", true},
        {"03-04 12:00", "03-06 12:00", true, 2, "03-06 12:00, 03-05 12:00", true},
        {"03-04 11:00", "03-05 12:00", true, 2, "03-05 12:00, 03-04 12:00", true},
        {"03-04 12:00", "03-05 13:00", false, 2, "03-04 12:00, 03-05 12:00", true},
        // The series starts on 03-03, where the walk ends.
        {"03-01 12:00", "03-04 12:00", true, 2, "03-04 12:00, 03-03 12:00", false},
        {"03-01 12:00", "03-04 12:00", true, 1, "03-04 12:00", true},
    };
    const auto event = makeEvent("2024-03-03 12:00", Days::allDays);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.reversed ? ", reversed" : ""));
        const auto result =
            event->occurrences({at(QString("2024-") + c.from), at(QString("2024-") + c.to)}, c.limit, c.reversed);
        EXPECT_EQ(readings(result.occurrences), c.occurrences);
        EXPECT_EQ(result.moreRemaining, c.more);
    }
}

TEST(Occurrences, FollowAChangeOfTimeZone)
{
    ManualClock clock;
    const auto event = makeEvent("2024-03-09 10:00", Days::allDays);
    EXPECT_EQ(firstReadings(event, 2), "03-09 10:00, 03-10 10:00");
    clock.zone = QTimeZone("Europe/London");
    // The start is a fixed instant, 15:00 UTC, and the series repeats at its reading in the
    // current zone. Had the New York dates merely been converted, the second would read 14:00,
    // because New York changes its clocks on 03-10 and London does not.
    EXPECT_EQ(firstReadings(event, 2), "03-09 15:00, 03-10 15:00");
}

TEST(Occurrences, ASetWithoutAWeekdayHasNone)
{
    const ManualClock clock;
    // The set is not empty, so the event counts as recurring, but no day can ever match. The
    // search for an occurrence must still come to an end.
    const auto event = makeEvent("2024-03-04 10:00", Days{0x80});
    EXPECT_TRUE(event->isRecurring());
    EXPECT_EQ(firstReadings(event, 1), "");
}

} // namespace
} // namespace qz::test
