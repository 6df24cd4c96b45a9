/*
 * Shows one occurrence's event in the form and writes the user's changes back. Each change goes
 * through apply, which commits another open edit, asks for confirmation, makes the change and
 * refreshes the form. Confirming may split the series and put the new event in m_occurrence, so a
 * change is handed its event instead of capturing one. Signals of the event refresh the controls,
 * except while apply is at work. An alert may outlive the editor, so what follows one checks a
 * QPointer before touching members.
 */
#include <almanac/scheduler/AlmanacController.h>
#include <almanac/ui/ActionPopUp.h>
#include <almanac/ui/Confirmations.h>
#include <almanac/ui/QZOccurrenceDetailViewController.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZDatePicker.h>
#include <platform/UndoManager.h>
#include <platform/controls/Field.h>
#include <platform/controls/SegmentedControl.h>
#include <platform/controls/TabOrder.h>

#include <QCheckBox>
#include <QPushButton>

namespace qz {

using Editor = QZOccurrenceDetailViewController;

// The delegate is borrowed and may be null. Changes are then made without a question or a split,
// and there is no host to offer actions.
QZOccurrenceDetailViewController::QZOccurrenceDetailViewController(QZEventOccurrence occurrence,
                                                                   QZOccurrenceDetailViewControllerDelegate *delegate,
                                                                   QWidget *parent)
    : Controller(parent)
    , m_occurrence(std::move(occurrence))
    , m_delegate(delegate)
{}

QZOccurrenceDetailViewController::~QZOccurrenceDetailViewController()
{
    // The fields are about to lose the focus, which would commit into a destroyed editor.
    discardEditing();
}

void QZOccurrenceDetailViewController::loadView()
{
    // m_form stays empty until this runs, so methods that can be called earlier must test it or
    // call ensureLoaded first.
    const OccurrenceDetailForm &form = m_form.emplace(*this);

    // The inner lambda can hold the text by reference, since apply runs the change before it
    // returns.
    connect(form.eventNameField, &Field::textCommitted, this,
            [this](const QString &text) { textAction([&](QZEvent &event) { event.setName(text); }); });
    connect(form.eventDescriptionField, &Field::textCommitted, this,
            [this](const QString &text) { textAction([&](QZEvent &event) { event.setEventDescription(text); }); });
    for (Field *field : {form.eventNameField, form.eventDescriptionField}) {
        connect(field, &Field::editingEnded, this, [this](Field::Ending ending) {
            // When the focus was lost it already belongs to another widget, and must not be pulled
            // back here.
            if (ending != Field::Ending::focusLost)
                setFocus();
        });
    }
    connect(form.startEventDatePicker, &QZDatePicker::action, this, &Editor::startDatePickerAction);
    connect(form.repeatControl, &SegmentedControl::activated, this, &Editor::repeatControlAction);
    connect(form.enableEndDateCheck, &QCheckBox::clicked, this, &Editor::enableEndDateCheckAction);
    connect(form.endEventDatePicker, &QZDatePicker::action, this, &Editor::endDatePickerAction);
    connect(form.startActionPopUp, &ActionPopUp::willPopUp, this, &Editor::updateActionPopup);
    connect(form.startActionPopUp, &ActionPopUp::actionChosen, this, &Editor::startActionPopupAction);
    connect(form.testTriggerButton, &QPushButton::clicked, this, &Editor::testTriggerAction);
}

void QZOccurrenceDetailViewController::viewDidLoad()
{
    observeEvent();
}

Field *QZOccurrenceDetailViewController::eventNameField()
{
    ensureLoaded();
    return m_form->eventNameField;
}

void QZOccurrenceDetailViewController::setOccurrence(const QZEventOccurrence &occurrence)
{
    // What was typed for one event must not be committed to another. Moving to another occurrence
    // of the same event does not discard it.
    if (occurrence.event != m_occurrence.event)
        discardEditing();
    m_occurrence = occurrence;
    // Before the form exists, storing the occurrence is enough: viewDidLoad starts observing it.
    if (m_form)
        observeEvent();
}

void QZOccurrenceDetailViewController::commitEditing()
{
    if (!m_form)
        return;
    // Only the control with the focus can hold an edit, and its alert may be the end of this editor.
    if (auto *field = qobject_cast<Field *>(focusWidget()))
        field->commit();
    else if (auto *picker = qobject_cast<QZDatePicker *>(focusWidget()))
        picker->commit();
}

void QZOccurrenceDetailViewController::discardEditing()
{
    if (!m_form)
        return;
    m_form->eventNameField->revert();
    m_form->eventDescriptionField->revert();
    m_form->startEventDatePicker->revert();
    m_form->endEventDatePicker->revert();
}

// Tab goes round the editor. Shift-Tab from its first field is the way back to the list.
bool QZOccurrenceDetailViewController::focusNextPrevChild(bool next)
{
    QList<QWidget *> stops = tabStops(this);
    stops.removeIf([](const QWidget *stop) { return !stop->isEnabled(); });
    const qsizetype position = stops.indexOf(focusWidget());
    // Position 0 is the first stop, and -1 means that the focus is on something that is not a
    // stop, such as the editor itself. Going back from either leaves the editor.
    if (stops.isEmpty() || (!next && position <= 0))
        return Controller::focusNextPrevChild(next);

    // Qt marks the window like this when the keyboard moves the focus. It is done by hand here,
    // because the base class is not asked to move it.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // With 5 stops, going on from the last gives (4 + 1) % 5 = 0, and going on from -1 gives 0
    // too. Going back starts at 1 or more here, so the index cannot be negative.
    stops[(position + (next ? 1 : -1)) % stops.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void QZOccurrenceDetailViewController::mousePressEvent(QMouseEvent *)
{
    // A click beside the controls takes the focus away from the one being edited, which ends its
    // edit.
    setFocus(Qt::MouseFocusReason);
}

void QZOccurrenceDetailViewController::observeEvent()
{
    const std::pair<void (QZEvent::*)(), void (Editor::*)()> refreshes[] = {
        {&QZEvent::nameChanged, &Editor::syncTexts},
        {&QZEvent::eventDescriptionChanged, &Editor::syncTexts},
        {&QZEvent::dateChanged, &Editor::syncStart},
        {&QZEvent::recurrenceDaysChanged, &Editor::syncRecurrence},
        {&QZEvent::recurrenceEndDateChanged, &Editor::syncRecurrence},
        {&QZEvent::recurrenceExclusionDatesChanged, &Editor::syncRecurrence},
        {&QZEvent::actionChanged, &Editor::updateActionPopup},
    };

    // The connections to the previous event must go, or its changes would still refresh the form.
    m_observations.clear();
    for (const auto &[signal, refresh] : refreshes) {
        m_observations.emplace_back(connect(m_occurrence.event.get(), signal, this, [this, refresh = refresh] {
            if (!m_isApplyingChange)
                (this->*refresh)();
        }));
    }
    // When a split brings a new event here in the middle of a change, apply refreshes the form
    // itself once the change is made.
    if (!m_isApplyingChange)
        syncAll();
}

void QZOccurrenceDetailViewController::syncAll()
{
    syncTexts();
    syncStart();
    syncRecurrence();
    updateActionPopup();
}

void QZOccurrenceDetailViewController::syncTexts()
{
    m_form->eventNameField->setString(m_occurrence.event->name());
    m_form->eventDescriptionField->setString(m_occurrence.event->eventDescription().value_or(QString()));
}

void QZOccurrenceDetailViewController::syncStart()
{
    showStart(m_occurrence.event->date());
}

void QZOccurrenceDetailViewController::showStart(Date date)
{
    // Kept so that startDatePickerAction can tell whether the user picked another day or only
    // another time.
    m_shownStart = date;
    m_form->startEventDatePicker->setDateValue(date);
}

void QZOccurrenceDetailViewController::syncRecurrence()
{
    const QZEvent &event = *m_occurrence.event;
    for (int i = 0; i < m_form->repeatControl->segmentCount(); ++i)
        m_form->repeatControl->setSelected(i, event.recurrenceDays().contains(QZDaysOfWeek::eachDayArray[i]));

    // An end date that is stored in an event without recurrence is not shown. The picker is then
    // disabled and shows the date of this occurrence.
    const std::optional<Date> end = event.isRecurring() ? event.recurrenceEndDate() : std::nullopt;
    m_form->endEventDatePicker->setDateValue(end.value_or(m_occurrence.date));
    m_form->endEventDatePicker->setEnabled(end.has_value());
    m_form->enableEndDateCheck->setChecked(end.has_value());
    m_form->enableEndDateCheck->setEnabled(event.isRecurring());
}

void QZOccurrenceDetailViewController::updateActionPopup()
{
    m_form->startActionPopUp->setItems(host() ? host()->actionPopupMenuItems()
                                              : QList<AlmanacActionPopupMenuItemData>(),
                                       *m_occurrence.event->action());
}

AlmanacControllerDelegate *QZOccurrenceDetailViewController::host() const
{
    return m_delegate ? m_delegate->calendarController().delegate() : nullptr;
}

// Each action reads its control before it comes here: finishing another edit refreshes them all.
bool QZOccurrenceDetailViewController::apply(const Confirmation &confirm, const Change &change)
{
    const QPointer self(this);
    // This may run a whole apply for the other control, with an alert of its own, so the editor
    // may be gone afterwards.
    commitEditing();
    if (!self)
        return false;

    // Opened before the confirmation, which may already split the series, so that the split and
    // the change are undone together.
    const UndoGroup group(m_occurrence.event->undoManager());
    m_isApplyingChange = true;
    const bool isConfirmed = confirm();
    if (!self)
        return false;
    if (isConfirmed) {
        // The event is read from m_occurrence only now, because confirm may have put a new one
        // there.
        change(*m_occurrence.event);
        // One confirmed change settles the question for the following ones, until undoing the
        // split raises it again.
        m_shouldConfirmChanges = false;
    }
    m_isApplyingChange = false;
    // Needed after a refusal too, to put the old value back in the control. It comes after the
    // flag is cleared, and makes up for the refreshes that were held back.
    syncAll();
    Q_EMIT didEndChange();
    return isConfirmed;
}

// A new start, new days or a new end may have removed the selected occurrence, so the selection
// goes to the first one.
void QZOccurrenceDetailViewController::selectStart()
{
    if (m_delegate)
        m_delegate->select(QZEventOccurrence::startOf(m_occurrence.event), true);
}

void QZOccurrenceDetailViewController::textAction(const Change &change)
{
    apply([this] { return confirmReoccurringChange(); }, change);
}

void QZOccurrenceDetailViewController::startDatePickerAction()
{
    // Actions that arrive while the picker keeps the focus are ignored, so a date that is half
    // entered does not change the event.
    if (!m_form->startEventDatePicker->isLosingFocus())
        return;

    const LocalCalendar calendar = LocalCalendar::current();
    const Date picked = m_form->startEventDatePicker->dateValue();
    const LocalTime reading = calendar.localTime(picked);
    const bool keepsDay = reading.day == calendar.localTime(m_shownStart).day;
    // Holds the event from before the confirmation, so that moveStart can tell by comparing
    // addresses whether a part was split off.
    const QZEventPtr series = m_occurrence.event;

    const auto moveStart = [&](QZEvent &event) {
        // The picker shows the first day of the series, to which a part that was just split off must not go back.
        const bool keepsOwnDay = keepsDay && &event != series.get();
        // The picker keeps within the instants that can be stored, but on a later day its time may go beyond them.
        const Date ownDay = calendar.resolve({calendar.localTime(event.date()).day, reading.time});
        // Say the series starts on the 1st at 10:00, the occurrence is on the 15th, and the user
        // changes only the time to 11:00. A part that was split off moves to the 15th at 11:00,
        // and a series left whole to the 1st at 11:00. If another day was picked, the picked date
        // is used in both cases.
        event.setDate(keepsOwnDay ? std::min(ownDay, timestampDates.end) : picked);
        m_occurrence.date = event.date();
        selectStart();
    };
    const QPointer self(this);
    if (!apply([this] { return confirmReoccurringChange(); }, moveStart) && self)
        showStart(m_occurrence.date);
}

void QZOccurrenceDetailViewController::repeatControlAction()
{
    QZDaysOfWeek days;
    for (int i = 0; i < m_form->repeatControl->segmentCount(); ++i) {
        if (m_form->repeatControl->isSelected(i))
            days |= QZDaysOfWeek::eachDayArray[i];
    }

    const auto changeDays = [&](QZEvent &event) {
        event.setRecurrenceDays(days);
        // Read after the days were set, and floored because confirmRecurrenceTypeChange compares
        // with the floored start: an event at 10:00:00.4 has its first occurrence at 10:00:00.
        m_occurrence.date = event.date().flooredToSecond();
        selectStart();
    };
    apply([this] { return confirmRecurrenceTypeChange(); }, changeDays);
}

void QZOccurrenceDetailViewController::endDatePickerAction()
{
    if (!m_form->endEventDatePicker->isLosingFocus())
        return;

    const Date end = m_form->endEventDatePicker->dateValue();
    const auto confirmRecurrenceEndChange = [&] {
        // For a series from the 1st and an occurrence on the 15th, an end on the 10th would drop
        // the occurrence, so the user is asked. An end on the 20th keeps it, and one before the
        // 1st is not asked about either.
        const bool dropsThisOccurrence = m_occurrence.event->date().flooredToSecond() <= end && end < m_occurrence.date;
        return !dropsThisOccurrence || confirmations::askRepeatEndChange(this) != confirmations::Consent::refused;
    };
    apply(confirmRecurrenceEndChange, [&](QZEvent &event) {
        event.setRecurrenceEndDate(end);
        selectStart();
    });
}

void QZOccurrenceDetailViewController::enableEndDateCheckAction(bool hasEnd)
{
    const auto changeEnd = [&](QZEvent &event) {
        // The series is to end at this occurrence, but not before its own start. Clearing the box
        // removes the end and leaves the occurrence's date alone.
        if (hasEnd)
            m_occurrence.date = std::max(m_occurrence.date, event.date().flooredToSecond());
        event.setRecurrenceEndDate(hasEnd ? std::optional(m_occurrence.date) : std::nullopt);
        selectStart();
    };
    apply([this] { return confirmRecurrenceTypeChange(); }, changeEnd);
}

void QZOccurrenceDetailViewController::startActionPopupAction(const QZEventActionPtr &action)
{
    apply([this] { return confirmReoccurringChange(); }, [&](QZEvent &event) { event.setAction(action); });
}

void QZOccurrenceDetailViewController::testTriggerAction()
{
    const QPointer self(this);
    // Committed first, so that the action comes from the event as it is after the edit, which may
    // be a part that was just split off.
    commitEditing();
    if (self && host())
        host()->triggerAction(m_occurrence.event->action());
}

bool QZOccurrenceDetailViewController::asksBeforeChanging() const
{
    // While recurrences are hidden a row stands for the whole event, so there is no single
    // occurrence to ask about.
    return m_shouldConfirmChanges && m_delegate && !m_delegate->isHidingRecurrences();
}

bool QZOccurrenceDetailViewController::confirmReoccurringChange()
{
    if (!asksBeforeChanging() || m_occurrence.event->interval().duration() == 0)
        return true;

    const QPointer self(this);
    const auto scope = confirmations::askChangeScope(this);
    // Cancel gives no scope, so nothing is split and apply leaves the event unchanged.
    if (self && scope)
        branchOff(scope == confirmations::Scope::thisOccurrence);
    return scope.has_value();
}

bool QZOccurrenceDetailViewController::confirmRecurrenceTypeChange()
{
    const QZEvent &event = *m_occurrence.event;
    // A change made at the first occurrence covers the whole series anyway, so there is nothing to
    // split off.
    if (!asksBeforeChanging() || !event.isRecurring() || m_occurrence.date == event.date().flooredToSecond())
        return true;

    const QPointer self(this);
    const auto consent = confirmations::askRepeatTypeChange(this);
    if (self && consent == confirmations::Consent::given)
        branchOff(false);
    return consent != confirmations::Consent::refused;
}

void QZOccurrenceDetailViewController::branchOff(bool onlyThisOccurrence)
{
    // A series that the host removed while the alert was up must not come back as a copy.
    const auto [date, series] = m_occurrence;
    if (!m_delegate || series->owner() != m_delegate->calendarController().calendar().get())
        return;

    AlmanacController &controller = m_delegate->calendarController();
    const QZEventPtr branch =
        onlyThisOccurrence ? controller.excludeDate(date, series) : controller.splitEvent(series, date);
    if (!branch)
        return;
    // Passing another event discards the open edits, whose values the actions have already read,
    // and moves the connections to the branch.
    setOccurrence(QZEventOccurrence::startOf(branch));
    // Undoing the split also brings the question back for the next change.
    if (UndoManager *manager = branch->undoManager())
        manager->registerUndo(this, [](Editor &editor) { editor.m_shouldConfirmChanges = true; });
}

} // namespace qz
