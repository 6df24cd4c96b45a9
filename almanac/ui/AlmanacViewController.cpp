/*
 * Joins the list of occurrences to the editor of the selected one and keeps both in step with the
 * calendar. Changes to the calendar arrive as notifications, which rebuild the loaded run of
 * occurrences around a chosen date, reload the list and then let updateDetailViewController match
 * the editor to the selection. User commands first finish the edit in progress where it could be
 * affected, change the calendar or the list mode, and end with the same update. The list either
 * groups the occurrences of the run, which grows as the user scrolls, or shows the events without
 * their recurrences.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/AlmanacNotifications.h>
#include <almanac/scheduler/AlmanacController.h>
#include <almanac/ui/AlmanacTableView.h>
#include <almanac/ui/AlmanacViewController.h>
#include <almanac/ui/BarButton.h>
#include <almanac/ui/Confirmations.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/Theme.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace qz {

namespace {

constexpr QSize contentSize(700, 400);
constexpr int listColumnWidth = 240;
constexpr int spacingAboveSwitch = 6;
constexpr int bottomBarMargin = 5;
constexpr int newEventButtonSide = 14;
constexpr int listButtonSide = 2 * defaultSiblingSpacing + 4;

/// How near an end of the list the user has to scroll for more to be loaded.
constexpr int loadingDistance = 20 * TableData::tableRowHeight;

} // namespace

AlmanacViewController::AlmanacViewController(std::shared_ptr<AlmanacController> controller, QWidget *parent)
    : Controller(parent)
    , m_controller(std::move(controller))
{
    setFixedSize(contentSize);
}

AlmanacViewController::~AlmanacViewController()
{
    // The controller may go with us, and says so; the editor would still ask us for it.
    disconnect(m_controller.get(), nullptr, this, nullptr);
    delete m_editor;
}

void AlmanacViewController::loadView()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(makeListColumn(), 0, Qt::AlignLeft);
    m_detailPane = new QHBoxLayout;
    row->addLayout(m_detailPane, 1);
}

QWidget *AlmanacViewController::makeListColumn()
{
    auto *background = new QWidget(this);
    background->setFixedWidth(listColumnWidth);
    background->setAutoFillBackground(true);
    QPalette backgroundColors;
    backgroundColors.setColor(QPalette::Window, grey(0.11));
    background->setPalette(backgroundColors);

    m_enableSwitch = new QCheckBox(almanacBundle().text("CALENDAR_ENABLED"));
    m_enableSwitch->setObjectName("enableSwitch");
    m_enableSwitch->setFont(systemFont(ControlSize::compact));
    m_enableSwitch->setFocusPolicy(Qt::TabFocus);
    QPalette switchColors;
    switchColors.setColor(QPalette::WindowText, grey(0.5));
    m_enableSwitch->setPalette(switchColors);
    // Qt emits clicked for the user's clicks but not for setChecked, so handleIsActiveChanged can
    // update the switch without toggling the controller again.
    connect(m_enableSwitch, &QCheckBox::clicked, this, &AlmanacViewController::enableCalendar);

    auto *topBar = new QHBoxLayout;
    topBar->setContentsMargins(defaultSiblingSpacing, spacingAboveSwitch, defaultSiblingSpacing, defaultSiblingSpacing);
    topBar->addWidget(m_enableSwitch, 0, Qt::AlignRight);

    m_tableView = new AlmanacTableView;
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableView, &AlmanacTableView::action, this, &AlmanacViewController::tableViewAction);
    connect(m_tableView, &AlmanacTableView::deleteKeyPressed, this, &AlmanacViewController::handleDeleteKey);
    connect(m_tableView, &AlmanacTableView::didLiveScroll, this, &AlmanacViewController::scrollViewIsScrolling);
    connect(m_tableView, &QWidget::customContextMenuRequested, this, &AlmanacViewController::showRowActions);

    const QColor dividerColor = grey(1.0 / 3);
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addLayout(topBar);
    column->addWidget(new Separator(dividerColor));
    column->addWidget(m_tableView, 1);
    column->addWidget(new Separator(dividerColor));
    // This also creates m_hideReoccurringToggle, which the tab order below refers to.
    column->addLayout(makeBottomBar());

    // The list comes last, so that Tab leads from it into the editor.
    setTabOrder(m_hideReoccurringToggle, m_tableView);
    return background;
}

QLayout *AlmanacViewController::makeBottomBar()
{
    auto *newEventButton = new BarButton("newEventButton", newEventButtonSide);
    newEventButton->setLook("NewEvent", "NEW_EVENT");
    connect(newEventButton, &BarButton::clicked, this, &AlmanacViewController::newEvent);

    auto *goToCurrentButton = new BarButton("goToCurrentButton", listButtonSide);
    goToCurrentButton->setLook("GoToCurrent", "GO_TO_CURRENT");
    connect(goToCurrentButton, &BarButton::clicked, this, &AlmanacViewController::goToCurrent);

    m_hideReoccurringToggle = new BarButton("hideReoccurringToggle", listButtonSide);
    m_hideReoccurringToggle->setCheckable(true);
    showListMode();
    // The button has already flipped when clicked arrives, so the slot receives the new state as
    // its argument.
    connect(m_hideReoccurringToggle, &BarButton::clicked, this, &AlmanacViewController::toggleHideReoccurringEvents);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(defaultSiblingSpacing, bottomBarMargin, defaultSiblingSpacing, bottomBarMargin);
    bar->setSpacing(defaultSiblingSpacing);
    bar->addWidget(newEventButton);
    bar->addStretch();
    bar->addWidget(goToCurrentButton);
    bar->addWidget(m_hideReoccurringToggle);
    return bar;
}

void AlmanacViewController::viewDidLoad()
{
    m_run = OccurrenceRun(calendar(), Date::now(), 2 * OccurrenceRun::chunkSize);
    m_tableView->reload(makeTableData());
    // Without a current row in the list, select would settle for the nearest occurrence of the
    // same event and show that as if it were the current one.
    if (const auto &current = m_controller->currentEventOccurrence(); current && m_tableView->tableData().currentRow())
        m_tableView->select(*current, false);
    updateDetailViewController();
    m_enableSwitch->setChecked(m_controller->isActive());
    m_tableView->setFocus();

    namespace names = QZNotification::Calendar;
    const auto observe = [this](const QString &name, NotificationCenter::Handler handler) {
        m_observations.push_back(NotificationCenter::instance().observe(name, m_controller.get(), std::move(handler)));
    };
    observe(names::eventsChanged, [this](const Notification &) { handleEventsChanged(); });
    observe(names::eventRecurrenceChanged, [this](const Notification &) { handleEventsChanged(); });
    observe(names::eventWasFired, [this](const Notification &) { handleEventWasFired(); });
    // The undo step registered here lies below the model's own steps, and the one from
    // eventDidSplit lies above them.
    observe(names::eventWillSplit, [this](const Notification &) { registerSelectionRestore(); });
    observe(names::eventDidSplit, [this](const Notification &notification) {
        if (const auto event = notification.userInfo.value(names::eventDidSplitKeyEvent).value<QZEventPtr>())
            handleEventDidSplit(event);
    });
    connect(m_controller.get(), &AlmanacController::isActiveChanged, this,
            &AlmanacViewController::handleIsActiveChanged);
}

void AlmanacViewController::viewWillAppear()
{
    // The list has its size only now.
    if (const auto row = m_tableView->selectedRow(); !std::exchange(m_hasBeenShown, true) && row)
        m_tableView->scrollRowToCentre(*row);
}

const Almanac &AlmanacViewController::calendar() const
{
    return *m_controller->calendar();
}

// m_run matters in the grouped mode alone. The other mode takes its rows straight from the
// calendar's events.
TableData AlmanacViewController::makeTableData() const
{
    const auto &current = m_controller->currentEventOccurrence();
    return m_isHidingRecurrences ? TableData::perEvent(calendar().events(), current)
                                 : TableData::grouped(m_run.occurrences(), current);
}

void AlmanacViewController::reloadAround(Date centre)
{
    // The run is left as it is while recurrences are hidden, so leaving that mode has to clear the
    // flag before it reloads.
    if (!m_isHidingRecurrences)
        m_run = OccurrenceRun(calendar(), centre);
    m_tableView->reload(makeTableData());
}

// A user who is at work months away from the present stays there.
void AlmanacViewController::reloadAroundNow(std::optional<Date> keptInList)
{
    const Date now = Date::currentDateRoundedToNearestSecond();
    // A run around the present is built just to learn its range. If that covers February to April,
    // a kept date in March leaves the list centred on now, while one in December becomes the
    // centre itself.
    const bool isOutOfReach = keptInList && !OccurrenceRun(calendar(), now).dateRange().contains(*keptInList);
    reloadAround(isOutOfReach ? *keptInList : now);
}

void AlmanacViewController::scrollViewIsScrolling()
{
    if (m_isHidingRecurrences)
        return;
    const QScrollBar *bar = m_tableView->verticalScrollBar();
    // Each end is tested on its own, since a short list can be near both. The bar is read again
    // for the second test because the first extension changes its value and maximum.
    if (bar->value() <= loadingDistance && m_run.loadEarlier(calendar()))
        m_tableView->extend(makeTableData());
    if (bar->maximum() - bar->value() <= loadingDistance && m_run.loadLater(calendar()))
        m_tableView->extend(makeTableData());
}

bool AlmanacViewController::select(const QZEventOccurrence &occurrence, bool scroll)
{
    ensureLoaded();
    const bool isListed = m_isHidingRecurrences || m_run.dateRange().contains(occurrence.date);
    // An event that has left the calendar cannot be brought in by loading other dates, so the list
    // is not moved for it.
    if (!isListed && occurrence.event->owner() == &calendar())
        reloadAround(occurrence.date);
    return m_tableView->select(occurrence, scroll);
}

void AlmanacViewController::handleEventsChanged()
{
    // With a selected event that is still in the calendar, the run is centred on that event's
    // date, which an edit may just have changed. deleteOccurrence clears the selection beforehand
    // and so reaches the other branch, where the deleted date keeps the list in place.
    if (const auto selected = m_tableView->selectedOccurrence(); selected && selected->event->owner() == &calendar())
        reloadAround(selected->event->date());
    else
        reloadAroundNow(m_dateBeingDeleted);
    updateDetailViewController();
}

void AlmanacViewController::handleEventWasFired()
{
    // The selected date is passed along so that a firing event does not pull the list away from
    // distant work.
    const auto selected = m_tableView->selectedOccurrence();
    reloadAroundNow(selected ? std::optional(selected->date) : std::nullopt);
    updateDetailViewController();
}

void AlmanacViewController::handleEventDidSplit(const QZEventPtr &event)
{
    // The new event may start outside the loaded run, so the run is rebuilt around it before its
    // first occurrence can be selected.
    reloadAround(event->date());
    if (!m_tableView->select(QZEventOccurrence::startOf(event), true))
        return;
    updateDetailViewController();
    registerSelectionCapture();
}

void AlmanacViewController::handleIsActiveChanged()
{
    m_enableSwitch->setChecked(m_controller->isActive());
    // The current occurrence has not been moving on while the calendar was off.
    m_tableView->extend(makeTableData());
}

// These two steps enclose the model's steps of a split, and register each other as they play. So in either direction
// the selection is noted before the model changes, and the one noted last time comes back after it.
void AlmanacViewController::registerSelectionRestore()
{
    if (UndoManager *manager = m_controller->undoManager()) {
        // The selection is copied when the step is registered. Undoing a split plays the capture
        // step first, which notes the present selection for redo, then the model's steps, and then
        // this one, which selects what was noted before the split and registers a capture for the
        // way back.
        manager->registerUndo(this, [selected = m_tableView->selectedOccurrence()](AlmanacViewController &list) {
            if (selected) {
                list.select(*selected, true);
                list.updateDetailViewController();
            }
            list.registerSelectionCapture();
        });
    }
}

void AlmanacViewController::registerSelectionCapture()
{
    if (UndoManager *manager = m_controller->undoManager())
        manager->registerUndo(this, [](AlmanacViewController &list) { list.registerSelectionRestore(); });
}

void AlmanacViewController::tableViewAction()
{
    // newEvent turns confirmation off for an event just made. The first click or selection key in
    // the list turns it on, even if the same event stays selected.
    updateDetailViewController();
    if (m_editor)
        m_editor->setShouldConfirmChanges(true);
}

// Brings the editor in line with the selection: it is removed when nothing is selected, created
// when there is none yet, and given the new occurrence when its own differs. If both already
// agree, nothing happens, so repeated calls are harmless to an edit in progress.
void AlmanacViewController::updateDetailViewController()
{
    // The editor knows where its own change leads, while the selection only passes through.
    if (m_editor && m_editor->isApplyingChange())
        return;

    const auto selected = m_tableView->selectedOccurrence();
    if (!selected) {
        removeDetailViewController();
    } else if (!m_editor) {
        m_editor = new QZOccurrenceDetailViewController(*selected, this, this);
        // Updates that arrived during the change were turned away above, so a removed event is
        // dealt with once the change has ended.
        connect(m_editor, &QZOccurrenceDetailViewController::didEndChange, this, [this] {
            // The host may have removed the event while an alert was up.
            if (m_editor && m_editor->occurrence().event->owner() != &calendar())
                updateDetailViewController();
        });
        m_detailPane->addWidget(m_editor);
        m_editor->show();
        setTabOrder(m_tableView, m_editor->eventNameField());
    } else if (m_editor->occurrence() != *selected) {
        m_editor->setOccurrence(*selected);
    }
}

void AlmanacViewController::removeDetailViewController()
{
    // The member is cleared first, so that calls which come back here during the teardown find no
    // editor.
    QZOccurrenceDetailViewController *editor = std::exchange(m_editor, nullptr);
    if (!editor)
        return;
    editor->discardEditing();
    // The focus is moved before the editor is hidden, as Qt would otherwise pass it on to some
    // other widget.
    if (editor->isAncestorOf(focusWidget()))
        m_tableView->setFocus();
    m_detailPane->removeWidget(editor);
    editor->hide();
    // The removal can start from the editor's own didEndChange signal, so the object has to
    // outlive the current call.
    editor->deleteLater();
}

void AlmanacViewController::commitEditing()
{
    if (m_editor)
        m_editor->commitEditing();
}

void AlmanacViewController::enableCalendar()
{
    // The new state is derived from the controller and not from the widget that was clicked. This
    // lets the switch and a menu item share the slot, and the menu item is then set to what the
    // controller reports.
    m_controller->setIsActive(!m_controller->isActive());
    if (auto *menuItem = qobject_cast<QAction *>(sender()))
        menuItem->setChecked(m_controller->isActive());
}

void AlmanacViewController::newEvent()
{
    ensureLoaded();
    // The pending edit is committed before the undo group is closed, so that it does not share a
    // group with the new event.
    commitEditing();
    if (UndoManager *manager = m_controller->undoManager())
        manager->closeEventGroup();

    const QZEventPtr event = QZEvent::create(QZEventAction::create(QZEventActionType::none),
                                             calendar().nextAvailableDate(), almanacBundle().text("NEW_EVENT"));
    m_controller->calendar()->appendEvent(event);
    reloadAround(Date::now());
    // The list has been reloaded around now. If the next available date lies outside that run,
    // select reloads it once more around the new event.
    select(QZEventOccurrence::startOf(event), true);
    m_tableView->setFocus();
    updateDetailViewController();

    if (m_editor) {
        // This stays off until the user acts in the list, where tableViewAction turns it on.
        m_editor->setShouldConfirmChanges(false);
        m_editor->eventNameField()->setFocus();
        // The first typed character replaces the provisional name.
        m_editor->eventNameField()->selectAll();
    }
}

void AlmanacViewController::goToCurrent()
{
    ensureLoaded();
    commitEditing();
    reloadAroundNow();
    if (const auto current = m_controller->currentEventOccurrence()) {
        // A true result means that a row is selected, so its number can be dereferenced. Scrolling
        // is left out of select because the row is centred right after.
        if (select(*current, false))
            m_tableView->scrollRowToCentre(*m_tableView->selectedRow());
    } else {
        m_tableView->deselectAll();
        m_tableView->scrollToTop();
    }
    updateDetailViewController();
}

void AlmanacViewController::toggleHideReoccurringEvents(bool hide)
{
    ensureLoaded();
    if (hide == m_isHidingRecurrences)
        return;
    commitEditing();

    // The selection is read after the commit, which may have changed it. It is cleared before the
    // reload so that the reload does not hold the old row in place, and is then made anew for the
    // other mode.
    auto selected = m_tableView->selectedOccurrence();
    m_isHidingRecurrences = hide;
    showListMode();
    m_tableView->deselectAll();
    reloadAroundNow();
    if (selected) {
        const DateInterval span = selected->event->interval();
        // The present is limited to the event's span, and select takes the nearest occurrence to
        // that date. For an event from 1 to 10 March this gives 5 March on that day, but 10 March
        // if it is already 20 March.
        select({std::clamp(Date::now(), span.start, span.end), selected->event}, true);
    } else if (const auto currentRow = m_tableView->tableData().currentRow()) {
        m_tableView->scrollRowToCentre(*currentRow);
    }
    updateDetailViewController();
}

void AlmanacViewController::showListMode()
{
    // The button's picture tells the present state, while its text tells what a click will do.
    m_hideReoccurringToggle->setChecked(m_isHidingRecurrences);
    if (m_isHidingRecurrences)
        m_hideReoccurringToggle->setLook("ShowRecurrencesOff", "SHOW_REOCCURRING_EVENTS");
    else
        m_hideReoccurringToggle->setLook("ShowRecurrencesOn", "HIDE_REOCCURRING_EVENTS");
}

void AlmanacViewController::handleDeleteKey()
{
    // The occurrence, not its row: an event that fires during the alert reloads the list.
    const auto occurrence = m_tableView->selectedOccurrence();
    if (!occurrence)
        return;

    const QPointer self(this);
    // With recurrences hidden a row stands for its whole event, and a single event has nothing to
    // choose between, so both go without the question.
    const bool hasChoice = !m_isHidingRecurrences && occurrence->event->isRecurring();
    const auto scope = hasChoice ? confirmations::askDeletionScope(this) : confirmations::Scope::series;
    // The alert may outlive this controller, hence the check of self. An empty scope deletes
    // nothing.
    if (self && scope)
        deleteOccurrence(*occurrence, scope == confirmations::Scope::series);
}

void AlmanacViewController::showRowActions(const QPoint &position)
{
    // The press has selected its row; any other came under the pointer afterwards.
    const auto occurrence = m_tableView->occurrenceAt(position);
    if (!occurrence || occurrence != m_tableView->selectedOccurrence())
        return;

    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions hold their own copy of the occurrence, so a reload while the menu is open does
    // not change what they delete.
    const auto addAction = [&](const char *key, bool removeEvent) {
        menu->addAction(almanacBundle().text(key), this,
                        [this, occurrence, removeEvent] { deleteOccurrence(*occurrence, removeEvent); });
    };
    // A recurring event offers both deletions in the grouped list but just DELETE_ALL when
    // recurrences are hidden. A single event offers DELETE, which then removes the event itself.
    const bool isRecurring = occurrence->event->isRecurring();
    if (isRecurring)
        addAction("DELETE_ALL", true);
    if (!isRecurring || !m_isHidingRecurrences)
        addAction("DELETE", !isRecurring);
    menu->popup(m_tableView->viewport()->mapToGlobal(position));
}

void AlmanacViewController::deleteOccurrence(const QZEventOccurrence &occurrence, bool removeEvent)
{
    // Two occurrences are enough to tell whether another would remain. For 1 and 8 March, deleting
    // either one leaves the other, and if the list holds just the deleted one, nothing remains.
    const auto firstTwo = occurrence.event->occurrences({Date::distantPast(), Date::distantFuture()}, 2).occurrences;
    const bool hasOthers = std::ranges::any_of(firstTwo, [&](const auto &other) { return other != occurrence; });

    // With a selection the reload would centre on the start of its series.
    m_tableView->deselectAll();
    // The date is set for the length of this call, in which handleEventsChanged can use it, and
    // the earlier value returns on leaving.
    const QScopedValueRollback deleting(m_dateBeingDeleted, std::optional(occurrence.date));
    // Excluding the last remaining date would leave an event that never occurs, so the event
    // itself is removed.
    if (removeEvent || !hasOthers) {
        m_controller->removeEvent(occurrence.event);
    } else {
        occurrence.event->addRecurrenceExclusionDate(occurrence.date);
        // The excluded occurrence is no longer listed, so this selects the nearest one left in the
        // series, without scrolling.
        m_tableView->select(occurrence, false);
    }
    updateDetailViewController();
}

} // namespace qz
