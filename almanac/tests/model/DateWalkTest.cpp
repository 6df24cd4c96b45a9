#include <almanac/model/DateWalk.h>
#include <almanac/tests/support/Events.h>

namespace qz::test {
namespace {

constexpr auto forward = SearchDirection::forward;
constexpr auto backward = SearchDirection::backward;

TEST(DateWalk, VisitsEachDayAndStopsOnOrPastTheFarEnd)
{
    const ManualClock clock;
    const struct
    {
        const char *from, *to;
        SearchDirection direction;
        const char *time;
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
    EXPECT_THROW(days(LocalCalendar::current(), {{INT64_MIN}, start}, forward, start, 1), AlmanacError);

    bool drop = true;
    const auto result = days(LocalCalendar::current(), range, forward, start, 3, [&](Date) { return drop = !drop; });
    EXPECT_EQ(readings(result.dates), "03-04 10:00, 03-06 10:00, 03-08 10:00");
    EXPECT_TRUE(result.moreRemaining);
}

TEST(Occurrences, KeepToWeekdaysSpanAndExactExclusions)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-02-26 10:00", Days::monday | Days::wednesday);
    const DateInterval week{at("2024-03-04 09:00"), at("2024-03-11 09:00")};
    EXPECT_EQ(readings(event->occurrences(week, {}).occurrences), "03-04 10:00, 03-06 10:00");
    EXPECT_EQ(readings(event->occurrences(week, {}, true).occurrences), "03-06 10:00, 03-04 10:00");

    event->setRecurrenceExclusionDates({at("2024-03-04 10:00"), at("2024-03-06 10:00:01")});
    EXPECT_EQ(readings(event->occurrences(week, {}).occurrences), "03-06 10:00");

    expectWarning("invalid date range provided");
    EXPECT_EQ(readings(event->occurrences({week.start, Date::distantFuture()}, {}).occurrences), "02-26 10:00");

    event->setRecurrenceEndDate(at("2024-03-11 10:00"));
    EXPECT_EQ(firstReadings(event, 9), "02-26 10:00, 02-28 10:00, 03-06 10:00, 03-11 10:00");
}

TEST(Occurrences, AOneOffEventHeedsNeitherLimitNorExclusions)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-03-04 10:00");
    event->addRecurrenceExclusionDate(event->date());
    EXPECT_EQ(event->occurrences({clock.time, event->date()}, 0).occurrences.size(), 1U);
    EXPECT_TRUE(event->occurrences({clock.time, event->date().justBefore()}, 1).occurrences.empty());
}

TEST(Occurrences, MidnightBelongsToTheDayItBegins)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-03-04 00:00", Days::allDays);
    EXPECT_EQ(firstReadings(event->copy(), 2), "03-04 00:00, 03-05 00:00");
    const Date midnight = at("2024-03-06 00:00");
    for (const bool reversed : {false, true})
        EXPECT_EQ(readings(event->occurrences({midnight, midnight}, 1, reversed).occurrences), "03-06 00:00");
}

TEST(Occurrences, FollowAChangeOfTimeZone)
{
    ManualClock clock;
    const auto event = makeEvent("2024-03-09 10:00", Days::allDays);
    EXPECT_EQ(firstReadings(event, 2), "03-09 10:00, 03-10 10:00");
    clock.zone = QTimeZone("Europe/London");
    EXPECT_EQ(firstReadings(event, 2), "03-09 15:00, 03-10 15:00");
}

TEST(Occurrences, ASetWithoutAWeekdayHasNone)
{
    const ManualClock clock;
    const auto event = makeEvent("2024-03-04 10:00", Days{0x80});
    EXPECT_TRUE(event->isRecurring());
    EXPECT_EQ(firstReadings(event, 1), "");
}

} // namespace
} // namespace qz::test
