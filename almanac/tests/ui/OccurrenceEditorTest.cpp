/*
 * Edits a selected occurrence through the window's controls and checks what becomes of the series
 * behind it. Text and dates wait in their control until Return or a click elsewhere commits them.
 * A change to part of a series may then raise an alert, whose answer has to be set up beforehand
 * and decides how far the change reaches. The outcome is read from the list rows, the stored
 * events and the undo manager.
 */
#include <almanac/tests/support/CalendarWindow.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZDatePicker.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>
#include <platform/controls/Field.h>
#include <platform/controls/SegmentedControl.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace qz::test {
namespace {

class OccurrenceEditor : public CalendarWindow
{
protected:
    /// A series on Mondays and Wednesdays, with a later occurrence selected.
    void openSeries()
    {
        // With the clock at 03-04 08:00 the list has the Upcoming header at row 0, then 03-04,
        // 03-06, 03-11, 03-13 and 03-18. That is why tests look at rows 3 to 5 for the occurrences
        // around the selected one.
        open({makeEvent("2024-03-04 09:00", Days::monday | Days::wednesday, "Show")});
        clickRow("Show 03-13 09:00");
    }

    // Return commits the name and may bring up an alert at once, so answerNextAlert() has to come
    // before rename().
    void rename(const QString &name)
    {
        click("eventNameField");
        press(QKeySequence::SelectAll);
        type(name);
        press(Qt::Key_Return);
    }

    // Leaves the change uncommitted, for the caller to end with Return or Escape. A negative count
    // steps down.
    void step(const char *pickerName, QDateTimeEdit::Section section, int steps)
    {
        auto *picker = control<QZDatePicker>(pickerName);
        picker->setFocus();
        picker->setCurrentSection(section);
        for (int i = 0; i < std::abs(steps); ++i)
            press(steps < 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    void clickDay(int segment) { click(control<SegmentedControl>("repeatControl")->segment(segment)); }
    QString shown(const char *pickerName) { return reading(control<QZDatePicker>(pickerName)->dateValue()); }
};

TEST_F(OccurrenceEditor, ANewEventIsNamedScheduledAndTested)
{
    const QUuid target = QUuid::createUuid();
    host.items = {{"Old", 5}};
    open({});
    click("newEventButton");
    auto *popUp = control<QComboBox>("startActionPopUp");
    EXPECT_EQ(popUp->currentIndex(), -1);
    EXPECT_FALSE(control("enableEndDateCheck")->isEnabled());

    type("Doors");
    // The new event lies on Monday 03-04. Repeating it on Wednesday (3) and Friday (5) moves its
    // start to the first such day, 03-06.
    clickDay(3);
    clickDay(5);
    EXPECT_EQ(rows(0, 3), "[Upcoming], Doors 03-06 09:00, Doors 03-08 09:00");
    EXPECT_EQ(shown("startEventDatePicker"), "03-06 09:00");

    // The items change after the window was filled, so opening the pop-up has to fetch them anew.
    // One Down then passes the disabled item and the separator to Play, whose type, 2147483648,
    // exceeds a signed 32-bit integer.
    host.items = {{"Off", 6, {}, 0, false}, AlmanacActionPopupMenuItemData::separator(), {"Play", 1LL << 31, target}};
    popUp->showPopup();
    popUp->hidePopup();
    showAndActivate(*window);
    popUp->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(popUp->currentText(), "Play");
    EXPECT_EQ(events()[0]->action()->actionUUID(), target);

    controller->setIsActive(false);
    click("testTriggerButton");
    EXPECT_EQ(host.takeFired(), "2147483648@03-04 08:00");
}

TEST_F(OccurrenceEditor, EitherAnswerIsOneUndoStepThatRestoresSeriesAndSelection)
{
    // The answer all spares 03-11: it reaches from the selected occurrence onwards, not back to
    // the start of the series.
    const std::pair<Answer, const char *> cases[] = {
        {onlyThis, "Show 03-11 09:00, Gala 03-13 09:00, Show 03-18 09:00"},
        {all, "Show 03-11 09:00, Gala 03-13 09:00, Gala 03-18 09:00"},
    };
    for (const auto &[answer, expected] : cases) {
        openSeries();
        answerNextAlert(answer);
        rename("Gala");
        EXPECT_EQ(rows(3, 3), expected);
        EXPECT_EQ(selection(), "Gala 03-13 09:00");

        // No answer is prepared here, since the part split off has been confirmed once and is
        // edited without asking until the split is undone.
        rename("Not asked again");
        press(QKeySequence::Undo);
        EXPECT_EQ(control<Field>("eventNameField")->text(), "Gala");

        // The second round starts from what redo left, so undo and redo each have to restore
        // events and selection completely.
        for (int round = 0; round < 2; ++round) {
            press(QKeySequence::Undo);
            EXPECT_EQ(events().size(), 1U);
            EXPECT_EQ(selection(), "Show 03-13 09:00");
            EXPECT_TRUE(editor()->shouldConfirmChanges());
            EXPECT_FALSE(window->undoManager()->canUndo());
            press(QKeySequence::Redo);
            EXPECT_EQ(rows(3, 3), expected);
            EXPECT_EQ(selection(), "Gala 03-13 09:00");
        }
    }
}

TEST_F(OccurrenceEditor, CancelEscapeAndTabbingThroughChangeNothing)
{
    openSeries();
    answerNextAlert(cancel);
    rename("Gala");
    EXPECT_EQ(control<Field>("eventNameField")->text(), "Show");

    click("eventNameField");
    type("x");
    press(Qt::Key_Escape);
    EXPECT_EQ(control<Field>("eventNameField")->text(), "Show");
    step("startEventDatePicker", QDateTimeEdit::HourSection, 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(shown("startEventDatePicker"), "03-04 09:00");

    list()->setFocus();
    QStringList visited;
    // Forty presses bound the loop in case the focus does not come round. Neighbouring stops with
    // the same name count once, and disabled controls such as the end picker are passed over.
    for (int i = 0; i < 40 && visited.count("eventNameField") < 2; ++i) {
        press(Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (visited.isEmpty() || visited.last() != name)
            visited.append(name);
    }
    EXPECT_EQ(visited, (QStringList{"eventNameField", "eventDescriptionField", "startEventDatePicker", "",
                                    "enableEndDateCheck", "startActionPopUp", "eventNameField"}));

    step("startEventDatePicker", QDateTimeEdit::HourSection, 1);
    answerNextAlert(cancel);
    press(Qt::Key_Return);
    EXPECT_EQ(shown("startEventDatePicker"), "03-13 09:00");
    EXPECT_FALSE(window->undoManager()->canUndo());
}

TEST_F(OccurrenceEditor, ASplitOffPartKeepsItsDayUnlessTheDayWasEdited)
{
    // The picker starts from the series start, 03-04. An hour step leaves the day alone, so the
    // part stays on 03-13; eleven day steps reach 03-15, which counts as an edited day and is
    // taken over.
    const struct
    {
        Answer answer;
        QDateTimeEdit::Section section;
        int steps;
        const char *rows;
    } cases[] = {
        {all, QDateTimeEdit::HourSection, 1, "Show 03-11 09:00, Show 03-13 10:00, Show 03-18 10:00"},
        {onlyThis, QDateTimeEdit::HourSection, 1, "Show 03-11 09:00, Show 03-13 10:00, Show 03-18 09:00"},
        {onlyThis, QDateTimeEdit::DaySection, 11, "Show 03-11 09:00, Show 03-15 09:00, Show 03-18 09:00"},
    };
    for (const auto &c : cases) {
        openSeries();
        EXPECT_EQ(shown("startEventDatePicker"), "03-04 09:00");
        step("startEventDatePicker", c.section, c.steps);
        answerNextAlert(c.answer);
        press(Qt::Key_Return);
        EXPECT_EQ(rows(3, 3), c.rows);
        EXPECT_EQ(selection(), row(4));

        press(QKeySequence::Undo);
        EXPECT_EQ(selection(), "Show 03-13 09:00");
        EXPECT_EQ(events().size(), 1U);
    }
}

// In New York the last instant that a message can hold is 18:59:59 on the last day of the year 9999.
TEST_F(OccurrenceEditor, WhatIsPickedOnTheLastDayCanBeWrittenAndReadBack)
{
    const auto readsBack = [this] {
        EXPECT_NO_THROW(Almanac::fromProtoData(controller->calendar()->protoData()));
        return reading(events().back()->date());
    };

    open({makeEvent("9999-12-31 09:00", Days::noDays, "Once")});
    clickRow("Once 12-31 09:00");
    // Fourteen steps up from 09:00 would reach 23:00, but the hour stops at 18, the last that can
    // be stored on this day in New York.
    step("startEventDatePicker", QDateTimeEdit::HourSection, 14);
    press(Qt::Key_Return);
    EXPECT_EQ(readsBack(), "12-31 18:00");
    auto *picker = control<QZDatePicker>("startEventDatePicker");
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::HourSection);
    type("23:59");
    press(Qt::Key_Return);
    readsBack();
    EXPECT_LE(events().back()->date(), timestampDates.end);

    // A part split off keeps its own day and takes the picked time, as far as the day allows.
    open({makeEvent("9999-12-25 09:00", Days::allDays, "Show")});
    clickRow("Show 12-31 09:00");
    // The picker counts from the series start on 12-25, where 09:00 plus 11 hours makes a valid
    // 20:00. On 12-31 that time is too late and becomes 18:59:59.
    step("startEventDatePicker", QDateTimeEdit::HourSection, 11);
    answerNextAlert(all);
    press(Qt::Key_Return);
    EXPECT_EQ(events().size(), 2U);
    EXPECT_EQ(readsBack(), "12-31 18:59:59");
}

// In New York the first instant that a message can hold is 19:03:58 on the last day before the year 1, in local mean
// time; in Tokyo it is 09:18:59 on 0001-01-01.
TEST_F(OccurrenceEditor, AStartInTheFirstCenturiesIsShownAndSteppedAsItIs)
{
    const auto shownYear = [this] {
        return control<QZDatePicker>("startEventDatePicker")->dateTime().toString("yyyy-MM-dd HH:mm:ss");
    };
    // A QDateTimeEdit by default reaches back no further than 1752-09-14. The three starts lie
    // before that, the second by a single day.
    const struct
    {
        const char *zone;
        const char *start;
        const char *shown;
        const char *stepped;
    } cases[] = {
        {"America/New_York", "0050-06-01 12:00", "0050-06-01 12:00:00", "0050-06-01 13:00:00"},
        {"Asia/Tokyo", "1752-09-13 12:00", "1752-09-13 12:00:00", "1752-09-13 13:00:00"},
        {"UTC", "0001-01-01 00:00", "0001-01-01 00:00:00", "0001-01-01 01:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        clock.zone = QTimeZone(c.zone);
        open({QZEvent::fromProtoData(makeEvent(c.start, Days::noDays, "Old")->protoData())});
        EXPECT_EQ(selection(), "Old " + QString(c.start).mid(5) + "*");
        EXPECT_EQ(shownYear(), QString(c.shown));
        step("startEventDatePicker", QDateTimeEdit::HourSection, 1);
        press(Qt::Key_Return);
        EXPECT_EQ(shownYear(), QString(c.stepped));
        EXPECT_EQ(LocalCalendar::current().localTime(events()[0]->date()).toDateTime().toString("yyyy-MM-dd HH:mm:ss"),
                  QString(c.stepped));
    }
}

// The start's own occurrence is the first of the series, whatever fraction of a second a stored start carries.
TEST_F(OccurrenceEditor, TheFirstOccurrenceOfAStartWithAFractionIsTheStart)
{
    wire::Calendar_Event message = makeEvent("2024-03-04 09:00", Days::monday | Days::wednesday, "Show")->protoData();
    // Half a second past 09:00. Were the occurrence at 09:00 not recognised as the start, adding
    // Friday would split the series and leave two events.
    message.mutable_date()->set_nanos(500'000'000);
    open({QZEvent::fromProtoData(message)});
    clickRow("Show 03-04 09:00");
    clickDay(5);
    EXPECT_EQ(events().size(), 1U);
    EXPECT_EQ(rows(1, 3), "Show 03-04 09:00, Show 03-06 09:00, Show 03-08 09:00");
    EXPECT_EQ(selection(), "Show 03-04 09:00");
}

// Whatever is done with the start's own occurrence comes out as it would for the start at its whole second.
TEST_F(OccurrenceEditor, AStartWithAFractionIsEditedAsItsWholeSecond)
{
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"name for all",
         [this] {
             answerNextAlert(all);
             rename("Gala");
         }},
        {"name for this one",
         [this] {
             answerNextAlert(onlyThis);
             rename("Gala");
         }},
        {"deletion of this one",
         [this] {
             answerNextAlert(onlyThis);
             press(Qt::Key_Delete);
         }},
        {"end", [this] { click("enableEndDateCheck"); }},
        {"hour for all",
         [this] {
             step("startEventDatePicker", QDateTimeEdit::HourSection, 1);
             answerNextAlert(all);
             press(Qt::Key_Return);
         }},
    };
    // Runs an edit on a freshly opened series and puts into one text the rows, the selection and,
    // for every event, its first three dates, end and exclusions. The run with zero nanos is the
    // yardstick for the other.
    const auto outcome = [this](std::int32_t nanos, const std::function<void()> &edit) {
        wire::Calendar_Event message =
            makeEvent("2024-03-04 09:00", Days::monday | Days::wednesday, "Show")->protoData();
        message.mutable_date()->set_nanos(nanos);
        open({QZEvent::fromProtoData(message)});
        clickRow("Show 03-04 09:00");
        edit();
        QStringList seen{rows(0, 5), selection()};
        for (const QZEventPtr &event : events()) {
            const std::optional<Date> end = event->recurrenceEndDate();
            seen.append(firstReadings(event, 3) + " until " + (end ? reading(*end) : "-") + " except "
                        + readings(event->recurrenceExclusionDates()));
        }
        return seen.join('\n');
    };
    for (const auto &[name, edit] : edits)
        EXPECT_EQ(outcome(500'000'000, edit), outcome(0, edit)) << name;
}

TEST_F(OccurrenceEditor, ATypedTimeIsCommittedOnceAndOnlyOnLeaving)
{
    open({makeEvent("2024-03-10 01:00")});
    clickRow("Event 03-10 01:00");
    auto *picker = control<QZDatePicker>("startEventDatePicker");
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::HourSection);
    // 02:15 does not exist on this day in New York, where the clock jumps from 02:00 to 03:00. On
    // leaving the field it becomes 03:00, not 03:15.
    type("2:15");
    EXPECT_EQ(selection(), "Event 03-10 01:00");

    click(editor());
    EXPECT_EQ(selection(), "Event 03-10 03:00");
    EXPECT_EQ(picker->time(), QTime(3, 0));
    press(QKeySequence::Undo);
    EXPECT_EQ(shown("startEventDatePicker"), "03-10 01:00");
    EXPECT_FALSE(window->undoManager()->canUndo());
}

TEST_F(OccurrenceEditor, WeekdaysSplitWhenConfirmedAndHitTheWholeSeriesOnceSuppressed)
{
    openSeries();
    answerNextAlert(ok);
    clickDay(5);
    // Friday is added from the selected 03-13 onwards, so 03-15 appears while 03-08 does not.
    EXPECT_EQ(rows(2, 4), "Show 03-06 09:00, Show 03-11 09:00, Show 03-13 09:00, Show 03-15 09:00");
    press(QKeySequence::Undo);

    // The refusal leaves Friday off but stops further asking. The next click then changes the
    // series itself, so that 03-08 appears, and the selection goes to the first occurrence.
    answerNextAlert(notOk, true);
    clickDay(5);
    EXPECT_FALSE(control<SegmentedControl>("repeatControl")->isSelected(5));
    clickDay(5);
    EXPECT_EQ(events().size(), 1U);
    EXPECT_EQ(row(3), "Show 03-08 09:00");
    EXPECT_EQ(selection(), "Show 03-04 09:00");
}

TEST_F(OccurrenceEditor, TheEndAsksOnlyWhenItDropsTheSelectedOccurrence)
{
    openSeries();
    const QZEventPtr series = events()[0];
    EXPECT_FALSE(control("endEventDatePicker")->isEnabled());
    answerNextAlert(ok);
    click("enableEndDateCheck");
    EXPECT_EQ(firstReadings(events()[1], 9), "03-13 09:00");
    click("enableEndDateCheck");
    EXPECT_EQ(events()[1]->recurrenceEndDate(), std::nullopt);

    const auto moveEnd = [&](int days) {
        clickRow("Show 03-11 09:00");
        step("endEventDatePicker", QDateTimeEdit::DaySection, days);
        press(Qt::Key_Return);
        return reading(series->recurrenceEndDate().value());
    };
    // The split ended the earlier part at 03-13 08:00. One day less still covers 03-11 and passes
    // without an alert. Two more give 03-10, which would drop the selected occurrence, so the user
    // is asked.
    EXPECT_EQ(moveEnd(-1), "03-12 08:00");
    answerNextAlert(notOk);
    EXPECT_EQ(moveEnd(-2), "03-12 08:00");
    EXPECT_EQ(shown("endEventDatePicker"), "03-12 08:00");
    answerNextAlert(ok);
    EXPECT_EQ(moveEnd(-2), "03-10 08:00");
    press(QKeySequence::Undo);
    // Ten days before 03-12 lies ahead of the series, so the end is held at its start.
    EXPECT_EQ(moveEnd(-10), "03-04 09:00");
}

TEST_F(OccurrenceEditor, AClickOnAnotherRowCommitsToTheOccurrenceThatWasBeingEdited)
{
    // 04-15 lies before the edited 04-17 and stays in the old series. 04-22 comes after it, so
    // with all the clicked row passes to the new part during the commit, and the click must still
    // select it.
    const std::pair<Answer, const char *> cases[] = {
        {onlyThis, "Show 04-15 09:00"}, {all, "Show 04-15 09:00"}, {all, "Show 04-22 09:00"}};
    for (const auto &[answer, clicked] : cases) {
        openSeries();
        clickRow("Show 04-17 09:00");
        wheel(2);
        click("eventDescriptionField");
        type("Late start");
        answerNextAlert(answer);
        clickRow(clicked);
        ASSERT_EQ(events().size(), 2U);
        EXPECT_EQ(reading(events()[1]->date()), "04-17 09:00");
        EXPECT_EQ(events()[1]->eventDescription(), "Late start");
        EXPECT_EQ(selection(), clicked);
    }
}

TEST_F(OccurrenceEditor, TheHostMayRemoveTheEventOrTheWindowDuringAnAlert)
{
    openSeries();
    // The calendar is emptied while the alert is open, so the answer arrives for an event that is
    // gone and must not bring it back.
    answerNextAlert(all, false, [&] { controller->calendar()->setAll({}); });
    rename("Gala");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(selection(), "");

    openSeries();
    click("eventNameField");
    type("x");
    // Destroys the editor while its own commitEditing() waits for the alert. Once the answer is
    // back, the call must not touch its members, and the typed x is lost.
    answerNextAlert(all, false, [&] { window.reset(); });
    editor()->commitEditing();
    EXPECT_EQ(events().size(), 1U);
    EXPECT_EQ(events()[0]->name(), "Show");
}

} // namespace
} // namespace qz::test
