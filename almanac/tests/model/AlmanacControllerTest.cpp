/*
 * Drives the scheduler with a hand-set clock and compares firings and posted notifications with
 * expected text. A test hands its events to run, moves the time with firedUntil, and reads the
 * firings since they were last taken as tag@reading, the reading being the clock's at the firing,
 * not the occurrence's. Assigning clock.time moves the clock without running the timer, so an edit
 * can be placed between a deadline and its firing; advanceTo then runs what is overdue before it
 * moves on. The tests at the end wait in a real event loop instead.
 */
#include <almanac/AlmanacNotifications.h>
#include <almanac/tests/support/Events.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>

#include <QTest>

namespace qz::test {
namespace {

// Joins one controller to a clock, an undo manager and a host that outlive it. The controller is
// declared last and so destroyed first, while what it points to still exists.
class Scheduler : public testing::Test
{
protected:
    Scheduler()
    {
        using namespace QZNotification::Calendar;
        controller->setDelegate(&host);
        controller->setUndoManager(&undo);
        // Observes this controller as the sender, so that notes from another one are not counted.
        for (const QString &name :
             {eventsChanged, eventRecurrenceChanged, eventWasFired, eventWillSplit, eventDidSplit})
            observations.push_back(NotificationCenter::instance().observe(name, controller.get(), [this](auto &note) {
                // The names pile up in order, whereas `carried` is overwritten and holds the event
                // of the latest note.
                posted.append(note.name);
                carried = note.userInfo.value("event").template value<QZEventPtr>();
            }));
    }

    // Sends the events through a message, so the controller works on new objects. A test must
    // reach them through event(), since editing the ones it passed in would change nothing here.
    void run(const QZEventList &events)
    {
        controller->setCalendar(Almanac::fromProtoData(makeCalendar(events)->protoData()));
        posted.clear();
    }
    QZEventPtr event(int index) const { return controller->calendar()->events().at(index); }

    // Returns what has fired since the last call as well as what fires on the way. An empty string
    // means that nothing did.
    QString firedUntil(const char *date)
    {
        clock.advanceTo(at(date));
        return host.takeFired();
    }

    ManualClock clock;
    UndoManager undo;
    RecordingHost host;
    QStringList posted;
    QZEventPtr carried;
    Observations observations;
    std::unique_ptr<AlmanacController> controller = std::make_unique<AlmanacController>(Almanac::create());
};

// The days from 2024-03-05 to 2025-03-04 are 365, and both times of the last day lie before 08:00,
// which gives 2 * 365 firings.
TEST_F(Scheduler, FiresEachDayOnceAtItsWallClockTimeForAYear)
{
    run({makeEvent("2024-03-05 01:30", Days::allDays, "Repeated", 1),
         makeEvent("2024-03-05 02:30", Days::allDays, "Skipped", 2)});
    clock.advanceTo(at("2025-03-04 08:00"));
    EXPECT_EQ(host.fired.size(), 2 * 365);
    // On the November day that ends summer time 01:30 comes twice, yet the count stays at one a
    // day.
    EXPECT_EQ(host.fired.filter("01:30").size(), 365);
    // On 03-10 the clock goes from 02:00 to 03:00, so that day's 02:30 fires at 03:00 and is
    // missing from this count.
    EXPECT_EQ(host.fired.filter("02:30").size(), 364);
    EXPECT_TRUE(host.fired.contains("2@03-10 03:00"));
}

// The last in calendar order is given the latest time, so the firing order must come from the
// dates. A and B share an instant and keep their calendar order.
TEST_F(Scheduler, FiresSimultaneousOccurrencesInOrderAndPostsOnce)
{
    run({makeEvent("2024-03-04 09:00", {}, "A", 1), makeEvent("2024-03-04 09:00:01", {}, "C", 3),
         makeEvent("2024-03-04 09:00", Days::monday, "B", 2)});
    EXPECT_EQ(firedUntil("2024-03-04 09:00"), "1@03-04 09:00, 2@03-04 09:00");
    // One note covers both firings of 09:00, and the current occurrence is then the later of the
    // two, B. C, a second later, is a firing of its own.
    EXPECT_EQ(posted, QStringList{"eventWasFired"});
    EXPECT_EQ(controller->currentEventOccurrence().value().event, event(2));
    EXPECT_EQ(firedUntil("2024-03-04 10:00"), "3@03-04 09:00:01");
}

// A moment before the deadline the occurrence is too near for the calendar's currentAndNextEvents,
// which leaves out what is less than a second away. The recomputation must keep it nevertheless.
TEST_F(Scheduler, AnEditAroundTheDeadlineNeitherLosesNorRepeatsAnOccurrence)
{
    run({makeEvent("2024-03-03 09:00", Days::allDays)});
    clock.advanceTo(at("2024-03-04 09:00").justBefore());
    controller->updateEvents();
    EXPECT_EQ(host.takeFired(), "");

    // Two seconds past the deadline with the timer not yet run. The split moves the overdue 09:00
    // from the old event to the new one, and it has to fire once, late, at 09:00:02.
    clock.time = at("2024-03-04 09:00:02");
    ASSERT_TRUE(controller->splitEvent(event(0), at("2024-03-04 09:00")));
    EXPECT_EQ(firedUntil("2024-03-04 09:00:03"), "1@03-04 09:00:02");

    // The undo gives 09:00 back to the old event, though it was the new one that fired it. With
    // the clock two seconds before 09:00 again, it must still count as fired.
    undo.undo();
    clock.time = at("2024-03-04 08:59:58");
    controller->updateEvents();
    EXPECT_EQ(firedUntil("2024-03-05 09:00"), "1@03-05 09:00");
}

// Being overdue and being put in the past differ: the first two were awaited when the clock jumped
// over them, while the last is moved to 12:30 when it is already 13:00.
TEST_F(Scheduler, WhatFellDueDuringASleepFiresLateButWhatIsPutInThePastDoesNot)
{
    run({makeEvent("2024-03-04 09:00", {}, "A", 1), makeEvent("2024-03-04 10:00", {}, "B", 2),
         makeEvent("2024-03-04 12:00", {}, "Deleted", 3), makeEvent("2024-03-05 12:00", {}, "Moved", 4)});
    clock.time = at("2024-03-04 11:00");
    EXPECT_EQ(firedUntil("2024-03-04 11:00"), "1@03-04 11:00, 2@03-04 11:00");

    clock.time = at("2024-03-04 12:00:01");
    // Due a second ago but not yet fired, this one is dropped with its event. The index 2 then
    // belongs to the event called Moved.
    controller->removeEvent(event(2));
    EXPECT_EQ(firedUntil("2024-03-04 13:00"), "");
    event(2)->setDate(at("2024-03-04 12:30"));
    EXPECT_EQ(firedUntil("2024-03-06 00:00"), "");
}

// A set-back must not repeat the daily 12:00, nor may the memory of that firing hide a different
// event added at an earlier time.
TEST_F(Scheduler, AnOccurrenceFiresOnceWhateverTheClockDoesButAnAddedOneStillFires)
{
    // The distances run from half a minute to a year, as older firings are condensed into spans
    // and have to be recognised in that form too. For example, 61 seconds back from 12:00:10 is
    // 11:59:09, and the added event follows at 11:59:30.
    const struct
    {
        std::int64_t setBack;
        const char *added;
    } cases[] = {{30, "2024-03-04 11:59:50"},
                 {61, "2024-03-04 11:59:30"},
                 {2 * secondsPerHour, "2024-03-04 11:00"},
                 {3 * secondsPerDay, "2024-03-01 13:00"},
                 {365 * secondsPerDay, "2023-03-05 13:00"}};
    for (const auto &[setBack, added] : cases) {
        clock.time = at("2024-03-04 08:00");
        // New event objects in each round, so that what fired in the round before does not count
        // against them.
        run({makeEvent("2024-03-04 12:00", Days::allDays, "Daily", 1)});
        EXPECT_EQ(firedUntil("2024-03-04 12:00:10"), "1@03-04 12:00");

        clock.time = clock.time.addingSeconds(-setBack);
        controller->calendar()->appendEvent(makeEvent(added, {}, "Added", 2));
        // Cutting five characters takes the year and its dash off, which leaves the form in which
        // the host records a reading.
        EXPECT_EQ(firedUntil("2024-03-05 11:00"), QString("2@%1").arg(QString(added).mid(5))) << setBack;
        EXPECT_EQ(firedUntil("2024-03-05 12:00"), "1@03-05 12:00") << setBack;
    }
}

// Three days fire in 2025 before the clock returns to 2024. The year between has not fired and
// must, without those three firing again when they are reached a second time.
TEST_F(Scheduler, AfterAClockThatWasAYearAheadIsCorrectedTheDaysBetweenFireOnce)
{
    clock.time = at("2025-03-04 08:00");
    run({makeEvent("2024-01-01 12:00", Days::allDays, "Daily", 1)});
    EXPECT_EQ(firedUntil("2025-03-06 12:00:10"), "1@03-04 12:00, 1@03-05 12:00, 1@03-06 12:00");

    clock.time = at("2024-03-04 12:00:10");
    controller->updateEvents();
    EXPECT_EQ(firedUntil("2024-03-06 12:00:10"), "1@03-05 12:00, 1@03-06 12:00");
    clock.advanceTo(at("2025-03-07 12:00:10"));
    // From 2024-03-07 to 2025-03-07 there are 366 occurrences, both ends included. Less the three
    // of 03-04 to 03-06 that fired before the correction, 363 remain, so 03-03 is followed
    // directly by 03-07.
    EXPECT_EQ(host.fired.size(), 366 - 3);
    EXPECT_EQ(host.fired.mid(host.fired.size() - 2), QStringList({"1@03-03 12:00", "1@03-07 12:00"}));
    host.fired.clear();

    // Going back over the same year once more finds the whole of it fired. A single span from
    // first to last, ignoring the gap, would have failed the count above.
    clock.time = at("2024-03-06 12:00:10");
    controller->updateEvents();
    EXPECT_EQ(firedUntil("2025-03-07 12:00:10"), "");
}

// The clock is set at each step, or moved to another zone, with nothing edited; the time then passes to the reading
// given. Each case has a daily 12:00 event from 03-01, which may end, and a one-off event, which may be absent.
TEST_F(Scheduler, ASetBackAJumpAheadOrAZoneChangeFiresEachOccurrenceOnceAtItsTime)
{
    struct Step
    {
        const char *setTo; // Null when the clock is left as it is.
        const char *zone;  // Null when the zone is left as it is.
        const char *passTo;
        const char *fired;
    };
    // What was passed over at the start may fire after a set-back, but what fired may not. In the
    // jump ahead, the 12:00 of 03-04 and of 03-05 both fire late at 03-06 08:00, so after the
    // return to 03-04 just 03-06 12:00 is left. In the Panama case the end, 13:00 in New York, is
    // 12:00 there and still includes that day's occurrence.
    const struct
    {
        const char *name;
        const char *dailyEnd;
        const char *oneOff;
        std::vector<Step> steps;
    } cases[] = {
        {"set back two days at the start",
         nullptr,
         nullptr,
         {{"2024-03-06 08:00", nullptr, "2024-03-06 08:00", ""},
          {"2024-03-04 08:00", nullptr, "2024-03-06 12:10", "1@03-04 12:00, 1@03-05 12:00, 1@03-06 12:00"}}},
        {"set back over what has fired",
         nullptr,
         nullptr,
         {{"2024-03-04 08:00", nullptr, "2024-03-05 12:10", "1@03-04 12:00, 1@03-05 12:00"},
          {"2024-03-04 11:00", nullptr, "2024-03-06 12:10", "1@03-06 12:00"},
          {"2024-03-05 11:59:59", nullptr, "2024-03-07 12:10", "1@03-07 12:00"}}},
        {"set back by half an hour after one was passed over at the start",
         nullptr,
         nullptr,
         {{"2024-03-04 12:00:30", nullptr, "2024-03-04 12:00:30", ""},
          {"2024-03-04 11:30", nullptr, "2024-03-04 12:10", "1@03-04 12:00"}}},
        {"jumped ahead and set back again",
         nullptr,
         nullptr,
         {{"2024-03-04 08:00", nullptr, "2024-03-04 08:00", ""},
          {"2024-03-06 08:00", nullptr, "2024-03-06 08:00", "1@03-06 08:00, 1@03-06 08:00"},
          {"2024-03-04 08:00", nullptr, "2024-03-06 12:10", "1@03-06 12:00"}}},
        {"set back before a one-off event when nothing is ahead",
         "2024-03-01 12:00",
         "2024-03-05 12:00",
         {{"2024-03-06 08:00", nullptr, "2024-03-06 08:00", ""},
          {"2024-03-04 08:00", nullptr, "2024-03-06 12:10", "2@03-05 12:00"}}},
        {"set back before the last two of a series when nothing is ahead",
         "2024-03-05 12:00",
         nullptr,
         {{"2024-03-06 08:00", nullptr, "2024-03-06 08:00", ""},
          {"2024-03-04 08:00", nullptr, "2024-03-06 12:10", "1@03-04 12:00, 1@03-05 12:00"}}},
        // In summer the series is at 12:00 in New York, which is 11:00 in Panama, where it is at 12:00 all year.
        {"moved to a zone without summer time when nothing is ahead",
         "2024-07-01 13:00",
         nullptr,
         {{"2024-07-01 12:30", nullptr, "2024-07-01 12:30", ""},
          {nullptr, "America/Panama", "2024-07-02 12:10", "1@07-01 12:00"}}},
    };
    for (const auto &[name, dailyEnd, oneOff, steps] : cases) {
        clock.zone = QTimeZone("America/New_York");
        // Set before the calendar is, so that earlier occurrences are passed over and not overdue.
        // The first step of each case therefore needs a time.
        clock.time = at(steps.front().setTo);
        QZEventList events{makeEvent("2024-03-01 12:00", Days::allDays, "Daily", 1)};
        if (dailyEnd)
            events.front()->setRecurrenceEndDate(at(dailyEnd));
        if (oneOff)
            events.push_back(makeEvent(oneOff, {}, "Once", 2));
        run(events);
        for (const auto &[setTo, zone, passTo, fired] : steps) {
            if (zone)
                clock.zone = QTimeZone(zone);
            if (setTo)
                clock.time = at(setTo);
            // A step without a time has a zone, so the message has one of the two to print.
            EXPECT_EQ(firedUntil(passTo), QString(fired)) << name << ", set to " << (setTo ? setTo : zone);
        }
    }
}

// The new event begins with 03-04 12:00, which the old one has already fired. It must be
// recognised through the series it branched off, or it would fire again two hours later.
TEST_F(Scheduler, ASplitAfterTheClockIsSetBackKeepsWhatHasFired)
{
    clock.time = at("2024-03-04 08:00");
    run({makeEvent("2024-03-03 12:00", Days::allDays)});
    EXPECT_EQ(firedUntil("2024-03-04 12:00:10"), "1@03-04 12:00");
    clock.time = at("2024-03-04 10:00");
    ASSERT_TRUE(controller->splitEvent(event(0), at("2024-03-04 11:00")));
    EXPECT_EQ(firedUntil("2024-03-05 12:00"), "1@03-05 12:00");
}

// A firing is remembered by event and instant together. Assigning 12:00 again gives the same pair
// and stays silent; 13:00 is a new instant and fires.
TEST_F(Scheduler, AnOccurrenceThatAnEditMovesLaterThanASetBackClockStillFires)
{
    clock.time = at("2024-03-04 08:00");
    run({makeEvent("2024-03-04 12:00", {}, "Once", 1)});
    EXPECT_EQ(firedUntil("2024-03-04 12:00:10"), "1@03-04 12:00");
    clock.time = at("2024-03-04 10:00");
    event(0)->setDate(at("2024-03-04 12:00"));
    EXPECT_EQ(firedUntil("2024-03-04 12:30"), "");
    event(0)->setDate(at("2024-03-04 13:00"));
    EXPECT_EQ(firedUntil("2024-03-04 14:00"), "1@03-04 13:00");
}

// The flag is changed through the undo manager here, without the controller's setter, and has to
// be noticed all the same. The 09:00 of 03-04 and of 03-05 pass while it is off and are not made
// up for when it returns.
TEST_F(Scheduler, FollowsTheActiveFlagThroughUndo)
{
    run({makeEvent("2024-03-04 09:00", Days::allDays)});
    controller->setIsActive(false);
    EXPECT_EQ(undo.undoActionName(), "Disable Calendar");
    EXPECT_EQ(firedUntil("2024-03-05 12:00"), "");
    undo.undo();
    EXPECT_EQ(firedUntil("2024-03-06 12:00"), "1@03-06 09:00");
    undo.redo();
    EXPECT_EQ(firedUntil("2024-03-07 12:00"), "");
}

// Both events are due at 09:00. The first action removes the second event, whose occurrence must
// then be left out although it was due in the same run.
TEST_F(Scheduler, AnActionMayRemoveEventsOrDestroyTheController)
{
    run({makeEvent("2024-03-04 09:00", Days::allDays, "A", 1), makeEvent("2024-03-04 09:00", {}, "B", 2)});
    host.onTrigger = [&] { controller->removeEvent(event(1)); };
    EXPECT_EQ(firedUntil("2024-03-04 12:00"), "1@03-04 09:00");

    // Keeps the calendar alive beyond the controller, whose destructor has to leave it inactive.
    const AlmanacPtr calendar = controller->calendar();
    // The controller is destroyed inside its own call to the host, so after that call nothing of
    // it may be touched.
    host.onTrigger = [&] { controller.reset(); };
    EXPECT_EQ(firedUntil("2024-03-09 12:00"), "1@03-05 09:00");
    EXPECT_FALSE(calendar->isActive());
}

// Edits to a removed event or to a former calendar must post nothing. The second removal of the
// same event must be silent too, which the single calendarEventsChanged at the end shows.
TEST_F(Scheduler, ObservesOnlyTheEventsOfItsCalendarAndNeedsNoDelegate)
{
    run({makeEvent("2024-03-04 09:00")});
    const AlmanacPtr former = controller->calendar();
    run({makeEvent("2024-03-04 10:00"), makeEvent("2024-03-04 11:00")});
    const QZEventPtr removed = event(0);
    controller->removeEvent(removed);
    controller->removeEvent(removed);
    removed->setDate(clock.time);
    former->events()[0]->setDate(clock.time);
    former->removeAllEvents();
    event(0)->setRecurrenceEndDate({});
    EXPECT_EQ(carried, event(0));

    // Without a host the 11:00 occurrence still counts as fired and is announced.
    controller->setDelegate(nullptr);
    clock.advanceTo(at("2024-03-05 00:00"));
    EXPECT_EQ(posted, (QStringList{"calendarEventsChanged", "eventRecurrenceChanged", "eventWasFired"}));
}

// The occurrence set by hand belongs to an event outside the calendar and lies three days back. It
// is due at once, at the clock's 08:00, and the recomputation that follows returns to the daily
// event.
TEST_F(Scheduler, FiresANextOccurrenceThatIsSetByHand)
{
    run({makeEvent("2024-03-01 09:00", Days::allDays, "Daily", 1)});
    controller->setNextEventOccurrence({{at("2024-03-01 00:00"), makeEvent("2024-03-01 00:00", {}, "Other", 2)}});
    EXPECT_EQ(firedUntil("2024-03-04 09:00"), "2@03-04 08:00, 1@03-04 09:00");
}

// The split date falls between two occurrences, so the division is made at the next one, 03-07
// 09:00. A split at the start itself is refused, as nothing would be left of the old series.
TEST_F(Scheduler, ASplitDividesTheSeriesInOneUndoStep)
{
    run({makeEvent("2024-03-04 09:00", Days::allDays)});
    event(0)->setRecurrenceExclusionDates({at("2024-03-05 09:00"), at("2024-03-08 09:00")});
    // Separates the exclusions from the split, so that the undo below takes back the split alone.
    undo.closeEventGroup();
    posted.clear();
    EXPECT_FALSE(controller->splitEvent(event(0), event(0)->date()));

    const QZEventPtr rest = controller->splitEvent(event(0), at("2024-03-06 12:00"));
    // The old series is cut before the new event is inserted. In between, 03-07 is in neither of
    // them.
    EXPECT_EQ(posted,
              (QStringList{"eventWillSplit", "eventRecurrenceChanged", "calendarEventsChanged", "eventDidSplit"}));
    EXPECT_EQ(carried, rest);
    EXPECT_EQ(event(1), rest);
    EXPECT_EQ(firstReadings(rest, 2), "03-07 09:00, 03-09 09:00");
    // The new event receives just the exclusion that falls within it, while the old one keeps its
    // two.
    EXPECT_EQ(readings(rest->recurrenceExclusionDates()), "03-08 09:00");
    EXPECT_EQ(event(0)->recurrenceEndDate(), at("2024-03-07 08:00"));
    EXPECT_EQ(event(0)->recurrenceExclusionDates().size(), 2U);
    // The old series now ends at 03-07 08:00, with no occurrence from this date on, so the same
    // split is refused.
    EXPECT_FALSE(controller->splitEvent(event(0), at("2024-03-06 12:00")));

    undo.undo();
    EXPECT_EQ(controller->calendar()->events().size(), 1U);
    EXPECT_EQ(event(0)->recurrenceEndDate(), std::nullopt);
}

// On 03-10 the 02:30 occurrence falls at 03:00. If the new event began there, it would run at
// 03:00 from then on, and the exclusion of 03-12 02:30 would match nothing. So that day stays with
// the old series and the new one begins on 03-11.
TEST_F(Scheduler, ASplitOnTheDayThatSkipsItsTimeKeepsThatTimeAndTheExclusions)
{
    run({makeEvent("2024-03-09 02:30", Days::allDays)});
    event(0)->addRecurrenceExclusionDate(at("2024-03-12 02:30"));
    const QZEventPtr rest = controller->splitEvent(event(0), at("2024-03-10 03:00"));
    // Asking for nine and getting two shows that the old series has ended.
    EXPECT_EQ(firstReadings(event(0), 9), "03-09 02:30, 03-10 03:00");
    EXPECT_EQ(firstReadings(rest, 2), "03-11 02:30, 03-13 02:30");
}

// The 23:45 of 05-04 does not exist and moves to 05-05 00:00, so 05-05 has two occurrences. A
// search of the day 05-04 alone would miss the first.
TEST_F(Scheduler, FiresAnOccurrenceThatAClockChangePushesIntoTheNextDay)
{
    clock.zone = QTimeZone("Asia/Pyongyang"); // Skips from 23:30 to midnight.
    clock.time = at("2018-05-04 12:00");
    run({makeEvent("2018-05-01 23:45", Days::allDays)});
    EXPECT_EQ(firedUntil("2018-05-06 12:00"), "1@05-05 00:00, 1@05-05 23:45");
}

TEST_F(Scheduler, AnExclusionLeavesAOneOffEventInItsPlace)
{
    run({makeEvent("2024-03-04 09:00", Days::allDays)});
    // The clock's 08:00 is before the start at 09:00, hence outside the series.
    EXPECT_FALSE(controller->excludeDate(clock.time, event(0)));
    // From 12:00 on the first occurrence is that of the next day, so 03-05 is taken out and 03-04
    // stays.
    const QZEventPtr single = controller->excludeDate(at("2024-03-04 12:00"), event(0));
    EXPECT_EQ(firstReadings(single, 9), "03-05 09:00");
    EXPECT_EQ(firstReadings(event(0), 2), "03-04 09:00, 03-06 09:00");

    undo.undo();
    EXPECT_EQ(controller->calendar()->events().size(), 1U);
    EXPECT_EQ(firstReadings(event(0), 2), "03-04 09:00, 03-05 09:00");
}

// The start is a quarter of a second past 09:00 in the message. The exclusion names 09:00 exactly,
// slightly before that, and must still find the first occurrence instead of being refused or
// taking the next day's.
TEST_F(Scheduler, AStartWithAFractionOfASecondFiresAndLeavesItsFirstOccurrence)
{
    wire::Calendar message = makeCalendar({makeEvent("2024-03-04 09:00", Days::allDays)})->protoData();
    message.mutable_events(0)->mutable_date()->set_nanos(250'000'000);
    controller->setCalendar(Almanac::fromProtoData(message));
    EXPECT_EQ(firedUntil("2024-03-04 12:00"), "1@03-04 09:00");

    const QZEventPtr single = controller->excludeDate(at("2024-03-04 09:00"), event(0));
    ASSERT_TRUE(single);
    EXPECT_EQ(firstReadings(single, 9), "03-04 09:00");
    EXPECT_EQ(firstReadings(event(0), 2), "03-05 09:00, 03-06 09:00");
}

// 19:00 on the last day in New York is the first instant of the year 10000, which no message can hold.
TEST_F(Scheduler, NoSplitOrExclusionMakesAnEventPastTheLastInstantAMessageCanHold)
{
    run({makeEvent("9999-12-25 19:00", Days::allDays)});
    // Neither date has an occurrence after it that a message could hold: from 12-30 20:00 the next
    // would be 12-31 19:00, which is already too late.
    for (const Date date : {Date::distantFuture(), at("9999-12-30 20:00")}) {
        EXPECT_FALSE(controller->splitEvent(event(0), date));
        EXPECT_FALSE(controller->excludeDate(date, event(0)));
    }
    // From 12:00 the first is 12-30 19:00, the last that fits, so the split succeeds and the new
    // event has that one occurrence.
    const QZEventPtr rest = controller->splitEvent(event(0), at("9999-12-30 12:00"));
    ASSERT_TRUE(rest);
    EXPECT_EQ(firstReadings(rest, 9), "12-30 19:00");
    EXPECT_NO_THROW(Almanac::fromProtoData(controller->calendar()->protoData()));
}

TEST(SchedulerOnTheSystemClock, FiresFromTheEventLoopAndNotEarly)
{
    // Between one and two seconds ahead, as the fraction of the current second is cut off.
    const Date due = Date::now().flooredToSecond().addingSeconds(2);
    RecordingHost host;
    host.onTrigger = [due] { EXPECT_GE(Date::now(), due); };
    AlmanacController controller(makeCalendar({QZEvent::create(QZEventAction::create(1), due, "Soon")}));
    // In time although the controller already runs, because the timer fires from the event loop,
    // which the wait below starts.
    controller.setDelegate(&host);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.fired.size() == 1; }, 30'000));
    EXPECT_FALSE(controller.nextEventOccurrence());
}

TEST(SchedulerOnTheSystemClock, FollowsAChangeOfTimeZoneWhileItWaits)
{
    // Keeps the hand-set time but replaces ManualClock's own watch with that of WallClock, so a
    // change is noticed from the event loop without advanceTo.
    struct SystemTimerClock : ManualClock
    {
        void watch(const std::weak_ptr<QZGCDTimer> &timer) override { WallClock::watch(timer); }
    } clock;
    clock.time = at("2024-07-01 06:00");
    RecordingHost host;
    AlmanacController controller(makeCalendar({makeEvent("2024-01-01 09:00", Days::allDays)}));
    controller.setDelegate(&host);
    const Date inSummerTime = controller.nextEventOccurrence().value().date;

    clock.zone = QTimeZone("America/Panama");
    // Panama has no summer time, so 09:00 there comes 3600 seconds after 09:00 in New York in
    // July. The wait must see the new deadline, with nothing fired by the change.
    const auto hasMoved = [&] { return controller.nextEventOccurrence()->date == inSummerTime.addingSeconds(3600); };
    EXPECT_TRUE(QTest::qWaitFor(hasMoved, 30'000));
    EXPECT_EQ(host.takeFired(), "");
}

// The watch looks at the clock at least every second, so that each step is seen within moments.
TEST(SchedulerOnTheSystemClock, FollowsAClockThatIsSetBackAndFiresWhatItBringsBackAhead)
{
    struct SystemTimerClock : ManualClock
    {
        void watch(const std::weak_ptr<QZGCDTimer> &timer) override { WallClock::watch(timer); }
    } clock;
    const struct
    {
        const char *name;
        const char *end;
        const char *nextAfterwards;
    } cases[] = {
        {"while it waits", nullptr, "03-06 12:00"},
        {"with nothing ahead", "2024-03-05 12:00", ""},
    };
    for (const auto &[name, end, nextAfterwards] : cases) {
        SCOPED_TRACE(name);
        clock.time = at("2024-03-06 08:00");
        const QZEventPtr daily = makeEvent("2024-03-01 12:00", Days::allDays);
        daily->setRecurrenceEndDate(end ? std::optional(at(end)) : std::nullopt);
        RecordingHost host;
        AlmanacController controller(makeCalendar({daily}));
        controller.setDelegate(&host);
        // An empty string stands for nothing ahead, so one comparison serves both cases.
        const auto next = [&] {
            return controller.nextEventOccurrence() ? reading(controller.nextEventOccurrence()->date) : QString();
        };

        // From here 03-04 and 03-05 are ahead again. They were passed over at the start, not
        // fired, so both are still to come. The time stands still at this second until it is
        // assigned again.
        clock.time = at("2024-03-04 11:59:59");
        EXPECT_TRUE(QTest::qWaitFor([&] { return next() == "03-04 12:00"; }, 3'000));
        EXPECT_EQ(reading(controller.currentEventOccurrence().value().date), "03-03 12:00");
        for (const char *due : {"2024-03-04 12:00", "2024-03-05 12:00"}) {
            clock.time = at(due);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !host.fired.empty(); }, 3'000));
            EXPECT_EQ(host.takeFired(), "1@" + reading(at(due)));
        }
        EXPECT_EQ(next(), nextAfterwards);
    }
}

} // namespace
} // namespace qz::test
