/*
 * Checks the calendar model: edits of its event list with their signals, ownership and undo steps,
 * then copies and messages, and lastly the queries that merge the occurrences of several events.
 * The fixture starts with a, b and c, and keeps each event made by named() in `all`, so that
 * names() can compare the owner of those inside and outside the calendar after each edit. The
 * query tests replace the list with setAll and read the results as text in the clock's zone.
 */
#include <almanac/tests/support/Events.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>

#include <QSignalSpy>

namespace qz::test {
namespace {

// The members depend on their order: filling the calendar calls named(), which appends to `all`,
// so `all` has to be constructed first.
class Calendar : public testing::Test
{
protected:
    // Attached after the calendar is filled, so the history starts empty.
    Calendar() { calendar->setUndoManager(&undo); }

    QZEventPtr named(const char *name) { return all.emplace_back(makeEvent("2024-03-04 09:00", {}, name)); }

    /// Also checks that exactly the listed events have the calendar as their owner.
    QString names() const
    {
        QString text;
        for (const auto &event : calendar->events())
            text += event->name();
        // Looks the name up in the joined text, so names must differ and none may be part of
        // another.
        for (const auto &event : all)
            EXPECT_EQ(event->owner() == calendar.get(), text.contains(event->name())) << text.toStdString();
        return text;
    }

    ManualClock clock;
    UndoManager undo;
    QZEventList all;
    AlmanacPtr calendar = makeCalendar({named("a"), named("b"), named("c")});
};

TEST_F(Calendar, ListEditsAreAnnouncedAndUndoableUnderOneName)
{
    using Kind = ListChange::Kind;
    const struct
    {
        std::function<void()> edit;
        ListChange change;
        const char *result, *name;
    } cases[] = {
        {[&] { calendar->insertEvent(named("d"), 1); }, {Kind::insertion, {1}}, "adbc", "Add Event"},
        {[&] {
             // The indexes act as a set and are put in ascending order, with the events matched to
             // them in the order given: e goes to 0 and f to 4. They are positions in the finished
             // list, which is why 4 fits a list of three.
             calendar->insertEvents({named("e"), named("f")}, {4, 0});
         },
         {Kind::insertion, {0, 4}},
         "eabcf",
         "Add Events"},
        {[&] { calendar->removeEvent(2); }, {Kind::removal, {2}}, "ab", "Delete Event"},
        {[&] {
             // Positions in the list before the edit. Taking out 0 first and then 2 would miss c,
             // which has moved to 1 by then.
             calendar->removeEvents({0, 2});
         },
         {Kind::removal, {0, 2}},
         "b",
         "Delete Events"},
        {[&] { calendar->replaceEvent(0, named("g")); }, {Kind::replacement, {0}}, "gbc", "Replace Event"},
        {[&] {
             // Swaps two events that are already in the calendar. Both leave and enter in one edit
             // and must still be owned by it afterwards.
             calendar->replaceEvents({0, 2}, {all[2], all[0]});
         },
         {Kind::replacement, {0, 2}},
         "cba",
         "Replace Events"},
    };
    for (const auto &c : cases) {
        // New spies for each case, so the count of one belongs to this edit.
        const QSignalSpy before(calendar.get(), &Almanac::eventsAboutToChange);
        const QSignalSpy after(calendar.get(), &Almanac::eventsChanged);
        c.edit();
        EXPECT_EQ(names(), c.result);
        ASSERT_EQ(after.count(), 1);
        EXPECT_EQ(before.at(0).at(0).value<ListChange>(), c.change);
        EXPECT_EQ(after.at(0).at(0).value<ListChange>(), c.change);

        undo.undo();
        EXPECT_EQ(names(), "abc");
        undo.redo();
        EXPECT_EQ(names(), c.result);
        EXPECT_EQ(undo.undoActionName(), c.name);
        // Back to abc, from which each case starts.
        undo.undo();
    }
}

TEST_F(Calendar, NoIndexesOrBadOnesChangeNothing)
{
    calendar->removeEvents({});
    // Announced before the call that warns. Index 3 is one past the last event, and like the empty
    // set it must leave no undo step.
    expectWarning("do not fit");
    calendar->removeEvent(3);
    EXPECT_EQ(names(), "abc");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Calendar, RemovingAllUndoesWithoutRedoAndSettingAllForgetsTheHistory)
{
    calendar->removeEvent(2);
    // Keeps the removal of c as a step of its own, so the undo below brings back a and b but not
    // c.
    undo.closeEventGroup();
    calendar->removeAllEvents();
    EXPECT_EQ(names(), "");
    undo.undo();
    EXPECT_EQ(names(), "ab");
    EXPECT_FALSE(undo.canRedo());
    // The removal of c can still be undone. Replacing the whole list afterwards drops that step
    // too.
    EXPECT_TRUE(undo.canUndo());

    calendar->setAll({all[1]});
    EXPECT_EQ(names(), "b");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Calendar, CopiesAndMessagesKeepOrderAndFlag)
{
    EXPECT_FALSE(Almanac::fromProtoData({})->isActive());
    for (const bool active : {true, false}) {
        calendar->setIsActive(active);
        for (const AlmanacPtr &other : {calendar->copy(), Almanac::fromProtoData(calendar->protoData())}) {
            EXPECT_EQ(other->isActive(), active);
            EXPECT_EQ(other->undoManager(), nullptr);
            ASSERT_EQ(other->events().size(), 3U);
            EXPECT_EQ(other->events()[2]->name(), "c");
            EXPECT_EQ(other->events()[2]->owner(), other.get());
        }
    }
    // The originals still belong to the first calendar, so the copies have events of their own.
    EXPECT_EQ(names(), "abc");
}

TEST_F(Calendar, LimitsApplyToEachEvent)
{
    calendar->setAll({makeEvent("2024-03-05 09:00", Days::tuesday), makeEvent("2024-03-04 09:00", Days::allDays)});
    // The limit of two gives the daily event 03-04 and 03-05 and the Tuesday event 03-05 and
    // 03-12, merged by date. Both go on before April, hence more remaining.
    const auto result = calendar->occurrences({clock.time, at("2024-04-01 00:00")}, 2);
    EXPECT_EQ(readings(result.occurrences), "03-04 09:00, 03-05 09:00, 03-05 09:00, 03-12 09:00");
    EXPECT_TRUE(result.moreRemaining);

    const Date date = at("2024-03-12 09:00");
    // The date is itself an occurrence of both events and appears in neither direction.
    EXPECT_EQ(readings(calendar->nextOccurrences(date, 1)), "03-13 09:00, 03-19 09:00");
    EXPECT_EQ(readings(calendar->previousOccurrences(date, 1)), "03-05 09:00, 03-11 09:00");
    // Neither event has an end, so the interval is open towards the future.
    EXPECT_EQ(calendar->totalInterval(), (DateInterval{at("2024-03-04 09:00"), Date::distantFuture()}));
}

TEST_F(Calendar, CentringLosesNothingAtOrNearTheDate)
{
    const Date date = at("2024-03-04 09:00");
    // At the seam between before and after, an occurrence could be dropped by both halves or taken
    // by both. Each centre must give the three events once, even with a limit of one.
    for (const Date centre : {date, date.justAfter(), date.justBefore()}) {
        const auto around = calendar->occurrencesCenteredOn(centre, 1);
        EXPECT_EQ(around, (QZEventOccurrenceList{{date, all[0]}, {date, all[1]}, {date, all[2]}}));
    }

    calendar->setAll({makeEvent("2024-01-01 09:00", Days::allDays)});
    EXPECT_EQ(readings(calendar->occurrencesCenteredOn(date, 4)), "03-03 09:00, 03-04 09:00, 03-05 09:00, 03-06 09:00");
    // Without a date the centre is the clock's 08:00, so one occurrence lies before it and two
    // after.
    EXPECT_EQ(readings(calendar->occurrencesCenteredOn(3)), "03-03 09:00, 03-04 09:00, 03-05 09:00");
}

TEST_F(Calendar, NextIsAtLeastASecondAwayAndAFreeHourIsExact)
{
    calendar->setAll({makeEvent("2024-03-03 09:00", Days::allDays), makeEvent("2024-03-04 10:00:30")});
    // The 09:00 of 03-04 is less than a second away and is left out, so next is 10:00:30 and
    // current is still the day before.
    const auto [current, next] = calendar->currentAndNextEvents(at("2024-03-04 09:00").justBefore());
    EXPECT_EQ(reading(current.value().date), "03-03 09:00");
    EXPECT_EQ(reading(next.value().date), "03-04 10:00:30");
    EXPECT_FALSE(calendar->currentAndNextEvents(Date::distantFuture()).next);
    // From 08:00 the next full hour, 09:00, is taken. 10:00 is free, since the event at 10:00:30
    // is not exactly on it.
    EXPECT_EQ(reading(calendar->nextAvailableDate()), "03-04 10:00");
}

// In New York the last instant that a message can hold is 18:59:59 on the last day of the year 9999. In Tokyo it is
// 08:59:59 on 10000-01-01, but a date picker goes no further than the last second of the year 9999.
TEST_F(Calendar, AFreeHourIsNeverPastTheLastInstantThatCanBePicked)
{
    // When no full hour is left, the answer is the last second that can be picked, even if an
    // event is there already. In New York, with 18:00 taken, 19:00 would be too late, so 18:59:59
    // is returned.
    const struct
    {
        const char *zone;
        const char *from;
        const char *taken;
        const char *available;
    } cases[] = {
        {"America/New_York", "9999-12-31 17:30", nullptr, "12-31 18:00"},
        {"America/New_York", "9999-12-31 17:30", "9999-12-31 18:00", "12-31 18:59:59"},
        {"America/New_York", "9999-12-31 18:30", nullptr, "12-31 18:59:59"},
        {"America/New_York", "9999-12-31 18:30", "9999-12-31 18:59:59", "12-31 18:59:59"},
        {"Asia/Tokyo", "9999-12-31 22:30", nullptr, "12-31 23:00"},
        {"Asia/Tokyo", "9999-12-31 22:30", "9999-12-31 23:00", "12-31 23:59:59"},
        {"Asia/Tokyo", "9999-12-31 23:30", nullptr, "12-31 23:59:59"},
        {"UTC", "9999-12-31 23:30", nullptr, "12-31 23:59:59"},
    };
    for (const auto &[zone, from, taken, available] : cases) {
        // The zone comes first, because the readings below are taken in it.
        clock.zone = QTimeZone(zone);
        calendar->setAll(taken ? QZEventList{makeEvent(taken)} : QZEventList{});
        EXPECT_EQ(reading(calendar->nextAvailableDate(at(from))), QString(available))
            << zone << " " << from << ", " << (taken ? taken : "-");
    }
}

} // namespace
} // namespace qz::test
