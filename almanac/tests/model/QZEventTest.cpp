/*
 * Checks how an event changes under edits, undo and redo, and how it passes through its protobuf
 * message. Edits made through the setters keep the start, repeat days, end and exclusions
 * consistent with each other, whereas reading a message takes its values as they are. The fixture
 * puts an event into a calendar with an undo manager, and editReversibly compares the whole
 * serialized state around each edit. Tests that need a particular initial state set it up before
 * adopting the event, so that those changes stay out of the undo history. The last tests work at
 * both ends of the years that a message can hold.
 */
#include <almanac/tests/support/Events.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>
#include <testing/MessageTexts.h>

#include <QSignalSpy>

namespace qz::test {
namespace {

class Event : public testing::Test
{
protected:
    // The calendar then holds this event alone. On a first call the undo manager is attached after
    // setAll, so that putting the event in is not itself an undoable step.
    QZEventPtr adopt(const QZEventPtr &event)
    {
        calendar->setAll({event});
        calendar->setUndoManager(&undo);
        return event;
    }

    /// Makes the edit, and checks that one undo and one redo give back each state exactly.
    void editReversibly(const QZEventPtr &event, const QString &name, const std::function<void()> &edit)
    {
        // The text of the message covers each field that is saved, so a side effect on another
        // property, such as a moved start or a dropped exclusion, also has to be undone.
        const auto state = [&] { return event->protoData().DebugString(); };
        const std::string before = state();
        edit();
        const std::string after = state();
        EXPECT_EQ(undo.undoActionName(), name);
        undo.undo();
        EXPECT_EQ(state(), before);
        undo.redo();
        EXPECT_EQ(state(), after);
    }

    // Members are destroyed in reverse order, so the calendar pointer is released before the undo
    // manager whose address the calendar was given.
    ManualClock clock;
    UndoManager undo;
    AlmanacPtr calendar = Almanac::create();
};

TEST_F(Event, PlainPropertiesAreUndoableAndSignalForEqualValues)
{
    const auto event = adopt(makeEvent("2024-03-04 09:00"));
    const QSignalSpy renamed(event.get(), &QZEvent::nameChanged);
    // Setting the same name still counts as an edit. The three signals come from the edit, its
    // undo and its redo.
    editReversibly(event, "Rename Event", [&] { event->setName(event->name()); });
    EXPECT_EQ(renamed.count(), 3);
    editReversibly(event, "Change Description", [&] { event->setEventDescription("Doors"); });
    editReversibly(event, "Change Action", [&] { event->setAction(QZEventAction::create(7)); });
    // The requested end lies four years before the start, so the setter raises it to the start.
    // Undo and redo must reproduce that adjusted value.
    editReversibly(event, "Change End Date", [&] { event->setRecurrenceEndDate(at("2020-01-01 00:00")); });
    EXPECT_EQ(event->recurrenceEndDate(), event->date());
    // Excluding a date can be undone but gives the action no name.
    editReversibly(event, "", [&] { event->addRecurrenceExclusionDate(event->date()); });
}

// Exclusions move by whole days and take the start's new time of day, not by elapsed seconds. From
// 03-04 to 03-06, an exclusion on 03-09 09:00 goes to 03-11 09:00; adding 48 hours would give
// 10:00, because the clocks change on 03-10. An exclusion at the displaced 03:00 stands for the
// series' 02:30, so a start moved to 05:00 takes it to 05:00 and not to 05:30.
TEST_F(Event, MovingTheStartTakesExclusionsAlongByTheWallClock)
{
    // A stored exclusion may carry a fraction of a second, and keeps it.
    const struct
    {
        const char *start, *excluded;
        std::int32_t excludedNanos;
        Date moved;
        const char *expected;
    } cases[] = {
        {"2024-03-04 09:00", "2024-03-05 09:00", 0, {at("2024-03-05 12:00").seconds, 700'000'000}, "03-06 12:00"},
        {"2024-03-04 09:00", "2024-03-09 09:00", 0, at("2024-03-06 09:00"), "03-11 09:00"},
        {"2024-03-09 09:00", "2024-03-20 09:00", 0, at("2024-03-11 09:00"), "03-22 09:00"},
        {"2024-03-08 02:30", "2024-03-10 03:00", 0, at("2024-03-08 05:00"), "03-10 05:00"},
        {"2024-03-08 02:30", "2024-03-10 03:00", 400'000'000, at("2024-03-08 05:00"), "03-10 05:00"},
    };
    for (const auto &c : cases) {
        const auto event = adopt(makeEvent(c.start, Days::allDays));
        event->addRecurrenceExclusionDate({at(c.excluded).seconds, c.excludedNanos});
        // Ends the undo group that holds the setup. Otherwise one undo could take back the
        // exclusion along with the move, and the state would not match the one before the edit.
        undo.closeEventGroup();
        editReversibly(event, "Change Start Date", [&] { event->setDate(c.moved); });
        // The setter drops the fraction of a new start, 0.7 seconds in the first row, while an
        // exclusion keeps its own.
        EXPECT_EQ(event->date(), c.moved.flooredToSecond());
        const Date expected = at(QString("2024-") + c.expected);
        EXPECT_EQ(event->recurrenceExclusionDates(), (std::set{Date{expected.seconds, c.excludedNanos}}));
    }
}

TEST_F(Event, AStartThatLeavesTheRepeatDaysTurnsThemAndPushesTheEnd)
{
    const auto event = makeEvent("2024-03-04 09:00", Days::monday | Days::saturday);
    event->setRecurrenceEndDate(at("2024-03-10 00:00"));
    adopt(event);

    // 03-09 is a Saturday, already one of the repeat days, so the days stay as they are.
    editReversibly(event, "Change Start Date", [&] { event->setDate(at("2024-03-09 09:00")); });
    EXPECT_EQ(event->recurrenceDays(), Days::monday | Days::saturday);
    // From Saturday 03-09 to Tuesday 03-12 is three days on, so each repeat day turns by three:
    // Monday becomes Thursday and Saturday becomes Tuesday. The end, 03-10, would now precede the
    // start and is raised to it.
    editReversibly(event, "Change Start Date", [&] { event->setDate(at("2024-03-12 09:00")); });
    EXPECT_EQ(event->recurrenceDays(), Days::thursday | Days::tuesday);
    EXPECT_EQ(event->recurrenceEndDate(), event->date());
}

TEST_F(Event, ChangingDaysAdvancesTheStartButLeavesExclusionsInPlace)
{
    const auto event = makeEvent("2024-03-04 09:00", Days::monday | Days::wednesday | Days::friday);
    event->setRecurrenceExclusionDates({at("2024-03-11 09:00"), at("2024-03-13 09:00")});
    adopt(event);

    // Monday 03-04 is no longer a repeat day, so the start advances to Wednesday 03-06. The
    // exclusion on Monday 03-11 matches no occurrence any more and is dropped, while the one on
    // Wednesday 03-13 stays where it is.
    editReversibly(event, "Change Repeat Days", [&] { event->setRecurrenceDays(Days::wednesday | Days::friday); });
    EXPECT_EQ(reading(event->date()), "03-06 09:00");
    EXPECT_EQ(readings(event->recurrenceExclusionDates()), "03-13 09:00");

    // Without repeat days the event keeps its current start, and its exclusions go.
    editReversibly(event, "Change Repeat Days", [&] { event->setRecurrenceDays(Days::noDays); });
    EXPECT_EQ(reading(event->date()), "03-06 09:00");
    EXPECT_TRUE(event->recurrenceExclusionDates().empty());
}

TEST_F(Event, UndoRestoresAStartThatTheRulesWouldHaveMoved)
{
    const auto event = makeEvent("2024-03-04 09:00", Days::monday | Days::wednesday);
    // The start is itself excluded. Undo has to put back exactly this state instead of applying
    // the setters' rules to it again.
    event->addRecurrenceExclusionDate(event->date());
    adopt(event);
    const QSignalSpy moved(event.get(), &QZEvent::dateChanged);

    editReversibly(event, "Change Repeat Days", [&] { event->setRecurrenceDays(Days::weekDays); });
    EXPECT_EQ(firstReadings(event, 2), "03-05 09:00, 03-06 09:00");
    EXPECT_EQ(moved.count(), 3);
}

TEST_F(Event, ASeriesDoesNotAdoptTheDisplacedTimeOfAClockChange)
{
    // The first Sunday after Friday 03-08 is 03-10, when 02:30 does not exist and becomes 03:00.
    // The next one must return to 02:30, so the time of day cannot be taken from the displaced
    // date.
    EXPECT_EQ(firstReadings(makeEvent("2024-03-08 02:30", Days::sunday), 2), "03-10 03:00, 03-17 02:30");
}

TEST_F(Event, RepeatsAtTheWallClockTimePastTheZonesLastListedChange)
{
    for (const char *name : {"America/New_York", "Europe/Berlin", "America/Santiago", "Australia/Lord_Howe"}) {
        clock.zone = QTimeZone(name);
        QDateTime lastListed(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
        // Steps through the zone's changes until Qt has no further one to give, which it reports
        // with an invalid date.
        while (clock.zone.nextTransition(lastListed).atUtc.isValid())
            lastListed = clock.zone.nextTransition(lastListed).atUtc;
        LocalCalendar::current().localTime({lastListed.toSecsSinceEpoch()});

        const QZEventPtr event = makeEvent("2036-12-31 12:00", Days::allDays);
        // Noon on each day of 2037 to 2040, with one leap day in 2040, makes 1461. The start in
        // 2036 and noon on 2041-01-01 are both outside the range.
        const auto found = event->occurrences({at("2037-01-01 00:00"), at("2041-01-01 00:00")}, std::nullopt);
        EXPECT_EQ(found.occurrences.size(), 4 * 365 + 1) << name;
        for (const QZEventOccurrence &occurrence : found.occurrences) {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(occurrence.date.seconds, Qt::UTC);
            // The wall clock is worked out from QTimeZone directly, so the check does not rely on
            // LocalCalendar. The assertion leaves the test at the first wrong day instead of
            // reporting up to 1461 of them.
            ASSERT_EQ(utc.addSecs(clock.zone.offsetFromUtc(utc)).time(), QTime(12, 0))
                << name << " on " << qPrintable(utc.toString(Qt::ISODate));
        }
    }
}

TEST_F(Event, ACopyHasTheSameOccurrencesAndNothingShared)
{
    const auto event = adopt(makeEvent("2024-03-04 09:00", Days::weekDays));
    event->addRecurrenceExclusionDate(at("2024-03-05 09:00"));
    event->setRecurrenceEndDate(at("2024-03-06 09:00"));
    const auto copy = event->copy();
    EXPECT_EQ(firstReadings(copy, 9), "03-04 09:00, 03-06 09:00");
    EXPECT_NE(copy->uuid(), event->uuid());
    EXPECT_NE(copy->action(), event->action());
    EXPECT_EQ(copy->owner(), nullptr);

    // Fridays leave nothing up to the end on 03-06. The copy must be just as empty, and must not
    // push the end to make room for an occurrence.
    event->setRecurrenceDays(Days::friday);
    EXPECT_EQ(firstReadings(event->copy(), 9), "");
}

TEST_F(Event, AMessageIsReadWithoutRoundingClampingOrRotating)
{
    const auto source = QZEvent::create(QZEventAction::create(UINT32_MAX, QUuid::createUuid()), {1000, 123}, "Ünï", "");
    source->addRecurrenceExclusionDate({2000, 5});
    wire::Calendar_Event message = source->protoData();
    // An end at second 10 precedes the start at second 1000, and that start falls on neither
    // Saturday nor Sunday. The setters would adjust such values, but reading must keep them, so
    // that writing gives back the same bytes.
    message.mutable_recurrence_limit_date()->set_seconds(10);
    message.add_recurrence_days(wire::Calendar_Event::DAY_SUNDAY);
    message.add_recurrence_days(wire::Calendar_Event::DAY_SATURDAY);

    const auto event = QZEvent::fromProtoData(message);
    EXPECT_EQ(event->protoData().SerializeAsString(), message.SerializeAsString());
    EXPECT_EQ(event->date(), (Date{1000, 123}));
    EXPECT_EQ(event->recurrenceExclusionDates(), (std::set{Date{2000, 5}}));
    EXPECT_EQ(event->eventDescription(), std::nullopt);
    EXPECT_EQ(event->action()->type().rawValue, UINT32_MAX);
    EXPECT_EQ(event->recurrenceDays(), Days::weekendDays);
    // The span of the occurrences, which fall on whole seconds.
    EXPECT_EQ(event->interval(), (DateInterval{{1000}, {1000}}));

    // The largest unsigned 32-bit type passes through above, but a negative one does not fit the
    // message. Writing must throw instead of wrapping it to another number.
    event->action()->setType(-1);
    EXPECT_THROW(event->protoData(), ProtobufSerializableError);
}

TEST_F(Event, NameAndDescriptionKeepEveryCharacter)
{
    for (const auto &[what, text] : messageTexts()) {
        SCOPED_TRACE(what);
        wire::Calendar_Event message = QZEvent::create(QZEventAction::create(0), {1000}, "")->protoData();
        // The bytes are copied by length and not as a C string, so a null character would not cut
        // the text short.
        const QByteArray bytes = text.toUtf8();
        message.set_name(bytes.toStdString());
        message.set_description(bytes.toStdString());

        const auto event = QZEvent::fromProtoData(message);
        EXPECT_EQ(event->name(), text);
        EXPECT_EQ(event->eventDescription(), text);
        EXPECT_EQ(event->protoData().SerializeAsString(), message.SerializeAsString());
    }
}

// Occurrences fall on whole seconds, so another program's milliseconds must neither drop the first one nor keep an
// excluded one, and they are kept for writing back.
TEST_F(Event, AMessageWithFractionsOfASecondKeepsEveryOccurrenceItMeans)
{
    clock.zone = QTimeZone("Europe/Berlin");
    const auto source = makeEvent("2040-05-07 09:00", Days::allDays);
    source->addRecurrenceExclusionDate(at("2040-05-09 09:00"));
    source->setRecurrenceEndDate(at("2040-05-12 09:00"));
    wire::Calendar_Event message = source->protoData();
    message.mutable_date()->set_nanos(500'000'000);
    message.mutable_recurrence_limit_date()->set_nanos(750'000'000);
    // One nanosecond past 09:00 still means the occurrence at 09:00 on 05-09, so that day has to
    // be missing below.
    message.mutable_recurrence_excluded_dates(0)->set_nanos(1);

    const auto event = QZEvent::fromProtoData(message);
    EXPECT_EQ(event->date(), (Date{at("2040-05-07 09:00").seconds, 500'000'000}));
    EXPECT_EQ(event->recurrenceEndDate(), (Date{at("2040-05-12 09:00").seconds, 750'000'000}));
    const char *const expected = "05-07 09:00, 05-08 09:00, 05-10 09:00, 05-11 09:00, 05-12 09:00";
    EXPECT_EQ(readings(event->occurrences({at("2040-05-07 00:00"), at("2040-05-14 00:00")}, {}).occurrences), expected);
    EXPECT_EQ(firstReadings(event, 9), expected);
    // The range begins at 09:00:00, half a second before the stored start, and the limit is larger
    // than the count. The backward walk must still reach 05-07.
    EXPECT_EQ(readings(event->occurrences({at("2040-05-07 09:00"), at("2040-05-14 00:00")}, 9, true).occurrences),
              "05-12 09:00, 05-11 09:00, 05-10 09:00, 05-08 09:00, 05-07 09:00");
    EXPECT_EQ(event->protoData().SerializeAsString(), message.SerializeAsString());

    const auto copy = event->copy();
    EXPECT_EQ(copy->date(), event->date());
    EXPECT_EQ(firstReadings(copy, 9), expected);

    // Without repeat days the event is a single occurrence, which also falls on the whole second
    // and so lies in a range of just that instant.
    message.clear_recurrence_days();
    const auto oneOff = QZEvent::fromProtoData(message);
    const auto single = oneOff->occurrences({at("2040-05-07 09:00"), at("2040-05-07 09:00")}, {}).occurrences;
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single.front().date, at("2040-05-07 09:00"));
}

// Reading takes the years up to 9999, and an event that starts in them is no different from any other.
TEST_F(Event, AnEventRepeatsUpToTheLastYearAMessageCanHold)
{
    const auto source = makeEvent("9999-12-25 09:00", Days::allDays);
    for (const auto &event : {source, QZEvent::fromProtoData(source->protoData())}) {
        EXPECT_EQ(readings(event->occurrences({at("9999-12-25 00:00"), at("9999-12-31 12:00")}, {}).occurrences),
                  "12-25 09:00, 12-26 09:00, 12-27 09:00, 12-28 09:00, 12-29 09:00, 12-30 09:00, 12-31 09:00");
        // Only seven exist for a limit of ten: 09:00 on the following day would be in the year
        // 10000. The series runs out by itself, so nothing remains.
        const auto all = event->occurrences({Date::distantPast(), Date::distantFuture()}, 10);
        EXPECT_EQ(all.occurrences.size(), 7);
        EXPECT_FALSE(all.moreRemaining);
    }

    const auto calendar = makeCalendar({source});
    EXPECT_EQ(reading(calendar->currentAndNextEvents(at("9999-12-30 12:00")).next->date), "12-31 09:00");
    // The series has no end date, so the calendar's span stays open even though its last possible
    // occurrence is known.
    EXPECT_EQ(calendar->totalInterval()->end, Date::distantFuture());
}

// In UTC midnight on 0001-01-01, a Monday, is the first instant that a message can hold.
TEST_F(Event, RepeatingFromTheFirstInstantAMessageCanHoldKeepsThatStart)
{
    for (const char *zone : {"UTC", "America/New_York"}) {
        clock.zone = QTimeZone(zone);
        const Date first = LocalCalendar::current().resolve({QDate(1, 1, 1), QTime(0, 0)});
        // Each set contains Monday, the weekday of the start, so looking for the first matching
        // day has to stop at the start itself and not skip to a later one.
        for (const Days days : {Days::allDays, Days::monday, Days::monday | Days::friday}) {
            const auto event = QZEvent::create(QZEventAction::create(1), first, "First");
            event->setRecurrenceDays(days);
            EXPECT_EQ(event->date(), first) << zone << " " << int(days.rawValue);
            EXPECT_EQ(event->copy()->date(), first) << zone << " " << int(days.rawValue);
        }
    }
}

// 19:00 on the last day in New York is the first instant of the year 10000, which no message can hold.
TEST_F(Event, NoOccurrenceOrDateFallsPastTheLastInstantAMessageCanHold)
{
    const auto event = makeEvent("9999-12-25 19:00", Days::allDays);
    const auto all = event->occurrences({Date::distantPast(), Date::distantFuture()}, 10);
    EXPECT_EQ(readings(all.occurrences),
              "12-25 19:00, 12-26 19:00, 12-27 19:00, 12-28 19:00, 12-29 19:00, 12-30 19:00");
    EXPECT_FALSE(all.moreRemaining);
    EXPECT_TRUE(event->occurrences({Date::distantFuture(), Date::distantFuture()}, 1).occurrences.empty());

    const auto calendar = makeCalendar({event});
    // After the last occurrence, that one remains the current event and there is no next one.
    const auto [current, next] = calendar->currentAndNextEvents(Date::distantFuture());
    EXPECT_EQ(reading(current->date), "12-30 19:00");
    EXPECT_FALSE(next);
    EXPECT_FALSE(calendar->currentAndNextEvents(at("9999-12-31 12:00")).next);

    // Exclusions follow a later start, but not out of the years a message can hold.
    event->setRecurrenceExclusionDates({at("9999-12-26 19:00"), at("9999-12-29 19:00")});
    // The start moves two days on. 12-26 becomes 12-28, but 12-29 would become 12-31 19:00, which
    // is out of range, so that exclusion is dropped and the calendar can still be written and
    // read.
    event->setDate(at("9999-12-27 19:00"));
    EXPECT_EQ(readings(event->recurrenceExclusionDates()), "12-28 19:00");
    EXPECT_NO_THROW(Almanac::fromProtoData(calendar->protoData()));
}

TEST_F(Event, ABadMessageThrowsAndNamesTheProperty)
{
    using Message = wire::Calendar_Event;
    // Each function spoils one field of a sound event. The event already repeats on Mondays, so
    // adding Monday makes a duplicate, which is refused just like a number that names no day.
    const std::pair<const char *, void (*)(Message &)> cases[] = {
        {"uuid", [](Message &m) { m.mutable_action()->mutable_uuid()->set_text("nonsense"); }},
        {"date", [](Message &m) { m.mutable_date()->set_seconds(INT64_MAX); }},
        {"recurrenceLimitDate", [](Message &m) { m.mutable_recurrence_limit_date()->set_nanos(-1); }},
        {"recurrenceExcludedDates", [](Message &m) { m.add_recurrence_excluded_dates()->set_seconds(INT64_MIN); }},
        {"recurrenceDays", [](Message &m) { m.add_recurrence_days(Message::DAY_MONDAY); }},
        {"recurrenceDays", [](Message &m) { m.add_recurrence_days(Message::DayOfWeek(8)); }},
    };
    for (const auto &[property, spoil] : cases) {
        wire::Calendar message = makeCalendar({makeEvent("2024-03-04 09:00", Days::monday)})->protoData();
        spoil(*message.mutable_events(0));
        try {
            Almanac::fromProtoData(message);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << property << " was accepted";
        } catch (const ProtobufSerializableError &error) {
            EXPECT_EQ(error.property(), property);
        }
    }
}

} // namespace
} // namespace qz::test
