/*
 * Checks LocalCalendar's conversions between instants and wall-clock readings against values
 * worked out by hand and against Qt's own zone data. The hand-written cases pin the awkward
 * moments around clock changes, and the loops sweep long ranges to catch drift from Qt. Two tests
 * deal with the edge of what Qt lists: one first puts a question at that edge and then resolves
 * later days, the other compares the changes found from offsets with the listed ones.
 */
#include <outside/sundry/LocalCalendar.h>
#include <testing/Testing.h>

namespace qz {
namespace {

// The offset written in the text fixes the instant, so 01:30 at -04:00 and 01:30 at -05:00 come
// out an hour apart.
Date instant(const char *iso)
{
    return {QDateTime::fromString(iso, Qt::ISODate).toSecsSinceEpoch()};
}

TEST(LocalCalendar, ResolvesGapsForwardAndOverlapsToTheFirstInstance)
{
    // A reading that the clocks skip resolves to the first instant after the gap: in New York
    // 02:30 on 10 March 2024 falls between 02:00 and 03:00, so it gives 03:00 at -04:00. A reading
    // that occurs twice gives the earlier instant, hence -04:00 for 01:30 on 3 November. Lord
    // Howe's gap is half an hour, so 02:10 gives 02:30.
    const struct
    {
        const char *zone;
        LocalTime local;
        const char *expected;
    } cases[] = {
        {"America/New_York", {{2024, 3, 10}, {1, 59, 59}}, "2024-03-10T01:59:59-05:00"},
        {"America/New_York", {{2024, 3, 10}, {2, 30}}, "2024-03-10T03:00:00-04:00"},
        {"America/New_York", {{2024, 11, 3}, {1, 30}}, "2024-11-03T01:30:00-04:00"},
        {"America/New_York", {{2024, 11, 3}, {2, 0}}, "2024-11-03T02:00:00-05:00"},
        {"America/New_York", {{2100, 3, 14}, {2, 0}}, "2100-03-14T03:00:00-04:00"},
        {"Australia/Lord_Howe", {{2024, 10, 6}, {2, 10}}, "2024-10-06T02:30:00+11:00"},
        {"America/Sao_Paulo", {{2018, 11, 4}, {0, 0}}, "2018-11-04T01:00:00-02:00"},
        {"UTC", {{1969, 12, 31}, {23, 0}}, "1969-12-31T23:00:00Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalCalendar(QTimeZone(c.zone)).resolve(c.local).description(), instant(c.expected).description());
}

TEST(LocalCalendar, ReadsTheSameAsQtOverCenturies)
{
    for (const char *name : {"America/New_York", "Europe/Dublin", "Asia/Kolkata", "Australia/Sydney"}) {
        const QTimeZone zone(name);
        const LocalCalendar calendar(zone);
        // The range runs from 1906 to 2096. The step is 34 days, 17 hours, 20 minutes and 17
        // seconds, so the samples wander through the time of day and the seasons.
        for (qint64 seconds = -2'000'000'000; seconds < 4'000'000'000; seconds += 3'000'017) {
            const QDateTime expected = QDateTime::fromSecsSinceEpoch(seconds, zone);
            ASSERT_TRUE(calendar.localTime({seconds}) == (LocalTime{expected.date(), expected.time()}))
                << name << " at " << seconds;
        }
    }
}

// Qt lists no further change when asked exactly at a zone's last listed one; asked there first, the calendar must not
// take that zone's offset as fixed for ever.
TEST(LocalCalendar, KeepsTheWallClockPastTheLastListedChange)
{
    for (const char *name : {"America/New_York", "Europe/Berlin", "America/Santiago", "Australia/Lord_Howe"}) {
        const QTimeZone zone(name);
        QDateTime lastListed = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
        // The change found last becomes the next question, until Qt answers with an invalid one.
        while (zone.nextTransition(lastListed).atUtc.isValid())
            lastListed = zone.nextTransition(lastListed).atUtc;
        // The days checked below reach the end of 2040, so some of them lie past the last listed
        // change only if the list ends before then.
        ASSERT_LT(lastListed.date().year(), 2040) << name;

        // One calendar serves the whole loop, so what the first question leaves in it can affect
        // the later answers.
        const LocalCalendar calendar(zone);
        calendar.localTime({lastListed.toSecsSinceEpoch()});
        for (QDate day(2037, 1, 1); day.year() <= 2040; day = day.addDays(1)) {
            const LocalTime noon{day, QTime(12, 0)};
            const Date resolved = calendar.resolve(noon);
            // Qt's own conversion of a reading slips on some of these days; its offset at an instant does not.
            const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(resolved.seconds, Qt::UTC));
            // An instant plus its offset is the reading counted in seconds: noon in New York in
            // winter is 17:00 UTC, less five hours.
            ASSERT_EQ(resolved.seconds + offset, noon.toSeconds())
                << name << " on " << qPrintable(day.toString(Qt::ISODate));
            ASSERT_TRUE(calendar.localTime(resolved) == noon)
                << name << " on " << qPrintable(day.toString(Qt::ISODate));
        }
    }
}

TEST(LocalCalendar, FindsTheClockChangesFromTheOffsetsAloneWhereQtListsThem)
{
    for (const char *name : {"America/New_York", "Europe/Berlin", "America/Santiago", "Australia/Lord_Howe"}) {
        const QTimeZone zone(name);
        for (qint64 seconds = instant("2024-01-01T00:00:00Z").seconds;
             seconds < instant("2027-01-01T00:00:00Z").seconds; seconds += 9 * secondsPerDay + 3'607) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
            const auto [begin, end] = offsetSpanFromOffsets(zone, seconds);
            // A span includes its beginning and not its end. Qt looks strictly before the time it
            // is given, so one second is added to find a change that falls exactly on the sample.
            EXPECT_EQ(begin, zone.previousTransition(at.addSecs(1)).atUtc.toSecsSinceEpoch())
                << name << " at " << qPrintable(at.toString(Qt::ISODate));
            EXPECT_EQ(end, zone.nextTransition(at).atUtc.toSecsSinceEpoch())
                << name << " at " << qPrintable(at.toString(Qt::ISODate));
        }
    }
}

TEST(LocalCalendar, TheNextHourIsTheWallClocks)
{
    // Whole hours of UTC would not do: 09:00 in Kolkata is 03:30 UTC, and the next UTC hour would
    // read 09:30. In New York the next hour comes 30 minutes on and reads earlier, 01:00 again. On
    // Lord Howe 02:00 is skipped, so 03:00 is next.
    const std::array<const char *, 3> cases[] = {
        {"Asia/Kolkata", "2024-03-04T09:00:00+05:30", "2024-03-04T10:00:00+05:30"},
        {"America/New_York", "2024-11-03T01:30:00-04:00", "2024-11-03T01:00:00-05:00"},
        {"Australia/Lord_Howe", "2024-10-06T01:30:00+10:30", "2024-10-06T03:00:00+11:00"},
    };
    for (const auto &[zone, from, expected] : cases)
        EXPECT_EQ(LocalCalendar(QTimeZone(zone)).dateForNextHour(instant(from)).seconds, instant(expected).seconds);
}

} // namespace
} // namespace qz
