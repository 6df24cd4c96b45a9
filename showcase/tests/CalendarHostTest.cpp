/*
 * Checks the calendar host from outside: what it stores, when it signals a change and which action
 * it names. The first test runs as one sequence, in which each step relies on the calendar and the
 * signal count left by the step before.
 */
#include <almanac/scheduler/AlmanacController.h>
#include <almanac/ui/AlmanacViewController.h>
#include <almanac/ui/AlmanacWindowController.h>
#include <almanac/ui/AlmanacWindowInternals.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>
#include <showcase/CalendarHost.h>
#include <testing/Testing.h>

#include <QSignalSpy>

namespace qz::showcase {
namespace {

TEST(CalendarHost, ReportsEditsAndReplacesItsCalendarUnderAnOpenWindow)
{
    CalendarHost host;
    const wire::Calendar saved = host.storedCalendar();
    const QSignalSpy changed(&host, &CalendarHost::changed);
    host.showWindow();
    AlmanacWindowInternals::calendarViewController(*host.window())->newEvent();
    test::settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(host.storedCalendar().events_size(), saved.events_size() + 1);

    // Replacing the calendar also drops the undo history and the open event's details, which
    // belong to the calendar before.
    host.setStoredCalendar(saved);
    EXPECT_FALSE(host.window()->undoManager()->canUndo());
    EXPECT_EQ(AlmanacWindowInternals::calendarViewController(*host.window())->detailViewController(), nullptr);

    wire::Calendar damaged = saved;
    // A malformed UUID makes the whole message unreadable. The throw must leave the stored
    // calendar as it was.
    damaged.mutable_events(0)->mutable_uuid()->set_text("damaged");
    EXPECT_THROW(host.setStoredCalendar(damaged), ProtobufSerializableError);
    EXPECT_EQ(host.storedCalendar().DebugString(), saved.DebugString());
    // Still one: neither the replacement nor the failed attempt counts as an edit.
    EXPECT_EQ(changed.count(), 1);
}

TEST(CalendarHost, NamesTheActionThatFired)
{
    CalendarHost host;
    const QSignalSpy fired(&host, &CalendarHost::actionFired);
    // Fires the action of the second sample event, whose name the signal has to carry.
    host.triggerAction(host.window()->calendarController()->calendar()->events().at(1)->action());
    EXPECT_TRUE(fired.at(0).at(0).toString().contains("Play Announcements"));
}

} // namespace
} // namespace qz::showcase
