/*
 * Drives the calendar window as a user would, with clicks, keys and the wheel, and reads back
 * rows, selection and stored events as text. Calendars open at the clock's 2024-03-04 08:00 unless
 * a test sets another time, and the clock is moved by hand so that occurrences become current at a
 * known moment. In the row texts brackets mark a section header and an asterisk the current one.
 * An alert has to be given its answer before the key that raises it.
 */
#include <almanac/tests/support/CalendarWindow.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZDatePicker.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

namespace qz::test {
namespace {

using CalendarList = CalendarWindow;

// Starts on the Saturday before the clock's Monday, 08:00. The occurrence of 03-03 is thus
// current, and that of 03-04, an hour ahead, is the next to fire.
QZEventPtr daily(const char *start = "2024-03-02 09:00")
{
    return makeEvent(start, Days::allDays, "Daily", 1);
}

TEST_F(CalendarList, ShowsThreeSectionsAndMovesOnWhenAnEventFires)
{
    open({daily()});
    EXPECT_EQ(window->size(), QSize(700, 400));
    EXPECT_EQ(rows(0, 6), "[Past], Daily 03-02 09:00, [Current], Daily 03-03 09:00*, [Upcoming], Daily 03-04 09:00");
    EXPECT_EQ(selection(), "Daily 03-03 09:00*");

    const auto colourOf = [&](const char *text) { return list()->grab().toImage().pixelColor(200, yOfRow(text) + 3); };
    clickRow("Daily 03-05 09:00");
    EXPECT_TRUE(isNear(colourOf("Daily 03-03 09:00*"), QColor::fromRgbF(0.44F, 0.17F, 0.18F), 0.04));
    EXPECT_TRUE(isNear(colourOf("Daily 03-05 09:00"), QColor::fromRgbF(0.04F, 0.22F, 0.44F), 0.04));

    // The row's place is noted before the clock moves. As 03-04 becomes current the rows above
    // regroup, yet neither the scrolling, the selection nor the half-typed name may change.
    const int y = yOfRow("Daily 03-05 09:00");
    click("eventNameField");
    type("x");
    clock.advanceTo(at("2024-03-04 09:00"));
    EXPECT_EQ(rows(2, 4), "Daily 03-03 09:00, [Current], Daily 03-04 09:00*, [Upcoming]");
    EXPECT_EQ(selection(), "Daily 03-05 09:00");
    EXPECT_EQ(yOfRow("Daily 03-05 09:00"), y);
    EXPECT_TRUE(control<QLineEdit>("eventNameField")->text().contains('x'));
}

TEST_F(CalendarList, ARunThatMissesTheCurrentOccurrenceIsSplitByDate)
{
    const auto event = daily();
    const auto run = event->occurrences({event->date(), Date::distantFuture()}, 3).occurrences;
    // The run holds 03-02, 03-03 and 03-04, while the current occurrence belongs to another event
    // and lies at 03-03 12:00. No row can be marked, but the date still divides the run: two rows
    // under Past, then the Upcoming header at row 3.
    const TableData data = TableData::grouped(run, {{at("2024-03-03 12:00"), daily()}});
    EXPECT_EQ(data.textOfRow(0), "Past");
    EXPECT_EQ(data.textOfRow(3), "Upcoming");
    EXPECT_EQ(data.currentRow(), std::nullopt);
}

TEST_F(CalendarList, ANewEventIsReadyToBeNamedAndUndoTakesItsEditorAway)
{
    open({});
    EXPECT_EQ(rows(0, 9), "[No Events]");
    click("newEventButton");
    EXPECT_EQ(selection(), "New Event 03-04 09:00");
    type("Doors");
    click("newEventButton");
    EXPECT_EQ(rows(0, 9), "[Upcoming], Doors 03-04 09:00, New Event 03-04 10:00");

    // The second event's creation is the latest step and goes first. The name Doors was a step of
    // its own, committed by the click on the button, so the next undo takes back just the name.
    press(QKeySequence::Undo);
    EXPECT_EQ(rows(0, 9), "[Upcoming], Doors 03-04 09:00");
    EXPECT_EQ(selection(), "");
    press(QKeySequence::Undo);
    EXPECT_EQ(row(1), "New Event 03-04 09:00");
    press(QKeySequence::Redo);
    EXPECT_EQ(row(1), "Doors 03-04 09:00");
}

// In New York the last instant that a message can hold is 18:59:59 on the last day of the year 9999. In Tokyo it is
// 08:59:59 on 10000-01-01, but the date picker goes no further than the last second of the year 9999.
TEST_F(CalendarList, ANewEventInTheLastHourCanBeShownWrittenAndReadBack)
{
    // At 08:00 a new event is put at 09:00. The hour after 18:30 would be 19:00 in New York, and
    // after 23:30 in Tokyo the year 10000, so both are held at the last second allowed.
    const struct
    {
        const char *zone;
        const char *now;
        const char *made;
    } cases[] = {
        {"America/New_York", "9999-12-31 18:30", "12-31 18:59:59"},
        {"Asia/Tokyo", "9999-12-31 23:30", "12-31 23:59:59"},
    };
    for (const auto &[zone, now, made] : cases) {
        SCOPED_TRACE(zone);
        // The zone goes first, because at() reads the time in the current zone.
        clock.zone = QTimeZone(zone);
        clock.time = at(now);
        open({});
        click("newEventButton");
        EXPECT_EQ(selection(), "New Event " + QString(made));
        const auto *picker = control<QZDatePicker>("startEventDatePicker");
        const QDateTime shown = LocalCalendar::current().localTime(events()[0]->date()).toDateTime();
        EXPECT_EQ(picker->dateTime().toString(Qt::ISODate), shown.toString(Qt::ISODate));
        EXPECT_NO_THROW(Almanac::fromProtoData(controller->calendar()->protoData()));
    }
}

TEST_F(CalendarList, ArrowKeysSkipHeadersAndCarryTheEditorAlong)
{
    open({daily()});
    editor()->setShouldConfirmChanges(false);
    press(Qt::Key_Down);
    EXPECT_EQ(selection(), "Daily 03-04 09:00");
    EXPECT_TRUE(editor()->shouldConfirmChanges());
    // From 03-04, 120 days lead to 07-02, so each press has to move by exactly one occurrence.
    for (int i = 0; i < 120; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(selection(), "Daily 07-02 09:00");
}

TEST_F(CalendarList, ScrollsForMonthsBothWaysWithoutGapsOrJumps)
{
    open({daily("2020-01-01 09:00"), makeEvent("2020-01-06 09:00", Days::monday, "Weekly"),
          makeEvent("2026-01-01 12:00", {}, "Far")});
    const int step = 3 * list()->verticalScrollBar()->singleStep();
    // Into the past, back again, then on into the future. A notch moves the view by three single
    // steps, and rows added above or below must not shift the one being watched.
    for (const int direction : {-1, 1, 1}) {
        const int y = yOfRow("Daily 03-03 09:00*");
        wheel(150 * direction);
        EXPECT_EQ(yOfRow("Daily 03-03 09:00*"), y - 150 * direction * step);
    }

    QZEventOccurrenceList listed;
    for (int index = 0; index < list()->model()->rowCount(); ++index) {
        if (const auto occurrence = list()->tableData().occurrenceAt(index))
            listed.push_back(*occurrence);
    }
    // The rows are compared with the calendar's own answer for the same span, so a missing,
    // doubled or misplaced occurrence would show.
    EXPECT_TRUE(listed
                == controller->calendar()->occurrences({listed.front().date, listed.back().date}, {}).occurrences);
    EXPECT_EQ(selection(), "Daily 03-03 09:00*");

    const auto far = list()->tableData().occurrenceAt(list()->indexAt({9, 99}).row()).value();
    calendar()->select(far, false);
    clock.advanceTo(at("2024-03-04 09:00"));
    EXPECT_EQ(list()->selectedOccurrence(), far);

    click("goToCurrentButton");
    // Daily and Weekly both fall on Monday 03-04 at 09:00; it is Weekly's occurrence that counts
    // as current.
    EXPECT_EQ(selection(), "Weekly 03-04 09:00*");
    EXPECT_TRUE(list()->viewport()->rect().contains(0, yOfRow(selection())));
}

TEST_F(CalendarList, TogglesToOneRowPerEventAndBack)
{
    open({makeEvent("2024-09-01 12:00", {}, "Far"), daily()});
    clickRow("Daily 03-08 09:00");
    click("hideReoccurringToggle");
    EXPECT_EQ(rows(0, 9), "Daily 03-02 09:00*, Far 09-01 12:00");
    EXPECT_EQ(selection(), "Daily 03-02 09:00*");
    EXPECT_EQ(control("hideReoccurringToggle")->toolTip(), "Show All Occurrences");
    click("hideReoccurringToggle");
    // The 03-08 clicked at first is not remembered. Coming back from the event's single row
    // selects its next occurrence after the clock's 08:00.
    EXPECT_EQ(selection(), "Daily 03-04 09:00");

    click("hideReoccurringToggle");
    clickRow("Far 09-01 12:00");
    click("hideReoccurringToggle");
    EXPECT_EQ(selection(), "Far 09-01 12:00");

    click("hideReoccurringToggle");
    clickRow("Daily 03-02 09:00*");
    press(Qt::Key_Delete);
    EXPECT_EQ(rows(0, 9), "Far 09-01 12:00");
}

TEST_F(CalendarList, TheSwitchAndTheTimerFollowUndo)
{
    open({daily()});
    click("enableSwitch");
    clock.advanceTo(at("2024-03-05 12:00"));
    EXPECT_EQ(host.takeFired(), "");

    press(QKeySequence::Undo);
    EXPECT_TRUE(control<QCheckBox>("enableSwitch")->isChecked());
    EXPECT_TRUE(allRows().contains("Daily 03-05 09:00*"));
    clock.advanceTo(at("2024-03-06 12:00"));
    // The occurrences that passed while the calendar was off, on 03-04 and 03-05, are not made up
    // for.
    EXPECT_EQ(host.takeFired(), "1@03-06 09:00");

    QAction menuItem;
    menuItem.setCheckable(true);
    QObject::connect(&menuItem, &QAction::triggered, calendar(), &AlmanacViewController::enableCalendar);
    // trigger() ticks the item before the slot runs, so the slot has to untick it again to match
    // the calendar that it has switched off.
    menuItem.trigger();
    EXPECT_FALSE(controller->isActive());
    EXPECT_FALSE(menuItem.isChecked());
}

TEST_F(CalendarList, DeleteAsksUntilTheAnswerIsRemembered)
{
    open({daily(), makeEvent("2024-03-04 12:00", {}, "Once")});
    clickRow("Once 03-04 12:00");
    press(Qt::Key_Backspace);
    EXPECT_EQ(events().size(), 1U);
    EXPECT_EQ(selection(), "");

    clickRow("Daily 03-06 09:00");
    // Cancelling must not be remembered even when that is asked for, nor may the unknown 7 delete
    // anything, so the alert comes up again until all is answered.
    answerNextAlert(cancel, true);
    press(Qt::Key_Delete);
    answerNextAlert(7);
    expectWarning("got a different return than expected! handleDeleteKey()\treturnType: 7");
    press(Qt::Key_Delete);
    answerNextAlert(all);
    press(Qt::Key_Delete);
    EXPECT_EQ(rows(0, 9), "[No Events]");
    press(QKeySequence::Undo);

    clickRow("Daily 03-06 09:00");
    // The clock reaches 09:00 while the alert is open and the list regroups, but the deletion must
    // still hit 03-06.
    answerNextAlert(onlyThis, true, [&] { clock.advanceTo(at("2024-03-04 09:00")); });
    press(Qt::Key_Delete);
    EXPECT_EQ(readings(events()[0]->recurrenceExclusionDates()), "03-06 09:00");
    EXPECT_EQ(selection(), "Daily 03-05 09:00");
    EXPECT_EQ(QSettings().value("occurrenceDeleteModal").toInt(), 1);

    // The clock stands at 03-04 09:00 by now, so that occurrence is current and selected, and the
    // remembered answer excludes it without an alert.
    open({daily()});
    press(Qt::Key_Delete);
    EXPECT_EQ(readings(events()[0]->recurrenceExclusionDates()), "03-04 09:00");
}

TEST_F(CalendarList, DeletingAnOccurrenceRemovesTheEventOnlyIfItWasItsLast)
{
    // Nineteen excluded weeks leave just two Tuesdays, 03-05 and 07-23, twenty weeks apart. The
    // end date is itself still an occurrence.
    const auto sparse = makeEvent("2024-03-05 12:00", Days::tuesday, "Sparse");
    for (int week = 1; week < 20; ++week)
        sparse->addRecurrenceExclusionDate(at(QDate(2024, 3, 5).addDays(7 * week).toString(Qt::ISODate) + " 12:00"));
    sparse->setRecurrenceEndDate(at("2024-07-23 12:00"));
    QSettings().setValue("occurrenceDeleteModal", 1);
    open({daily(), sparse});

    clickRow("Sparse 03-05 12:00");
    press(Qt::Key_Delete);
    EXPECT_EQ(events().size(), 2U);

    calendar()->select({at("2024-07-23 12:00"), sparse}, true);
    const int y = yOfRow("Daily 07-23 09:00");
    press(Qt::Key_Delete);
    EXPECT_EQ(events().size(), 1U);
    EXPECT_EQ(yOfRow("Daily 07-23 09:00"), y);
}

TEST_F(CalendarList, RowActionsDeleteWithoutAsking)
{
    open({daily(), makeEvent("2024-03-04 12:00", {}, "Once")});
    const auto choose = [&](const char *row, const QStringList &offered, int index) {
        clickRow(row, Qt::RightButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QStringList titles;
        for (const QAction *action : menu->actions())
            titles.append(action->text());
        ASSERT_EQ(titles, offered);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[index]).center());
        settle();
    };
    clickRow("Daily 03-05 09:00");
    // Scrolls the selected row to the top, beneath the floating header, so that a right-click at y
    // 10 meets the header and must offer no menu.
    list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->value() + yOfRow(selection()));
    QContextMenuEvent onFloatingHeader(QContextMenuEvent::Mouse, {40, 10}, {});
    QApplication::sendEvent(list()->viewport(), &onFloatingHeader);
    ASSERT_FALSE(QApplication::activePopupWidget());

    choose("Once 03-04 12:00", {"Delete"}, 0);
    choose("Daily 03-04 09:00", {"Delete All", "Delete"}, 1);
    EXPECT_EQ(rows(4, 2), "[Upcoming], Daily 03-05 09:00");
    choose("Daily 03-05 09:00", {"Delete All", "Delete"}, 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(CalendarList, TheWindowKeepsItsPlaceAndTakesItsUndoManagerWithIt)
{
    open({makeEvent("2024-03-03 09:00")});
    EXPECT_EQ(controller->calendar()->undoManager(), window->undoManager());
    window->move(60, 70);
    click("eventDescriptionField");
    type("Typed before closing");
    // Closing commits the text in the field, whereas destroying the window further down drops it.
    window->close();
    EXPECT_EQ(events()[0]->eventDescription(), "Typed before closing");

    window = std::make_unique<AlmanacWindowController>(controller);
    EXPECT_FALSE(window->isWindowLoaded());
    showAndActivate(*window);
    EXPECT_LT((window->pos() - QPoint(60, 70)).manhattanLength(), 10);

    click("eventNameField");
    type("Dropped");
    window.reset();
    EXPECT_EQ(events()[0]->name(), "Event");
    EXPECT_EQ(controller->calendar()->undoManager(), nullptr);
}

TEST_F(CalendarList, AFrameLeftOffTheScreenComesBackOnIt)
{
    open({makeEvent("2024-03-03 09:00")});
    const QRect available = window->screen()->availableGeometry();
    // Beyond the bottom right corner, so the next window cannot simply take the old place.
    window->move(available.right() + 300, available.bottom() + 200);
    window->close();

    window = std::make_unique<AlmanacWindowController>(controller);
    showAndActivate(*window);
    EXPECT_TRUE(available.contains(window->frameGeometry()));
}

} // namespace
} // namespace qz::test
