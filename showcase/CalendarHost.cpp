/*
 * Runs a calendar through a controller and shows it in a window that works on the same controller.
 * Calendars enter and leave as protobuf messages, and even the built-in sample is read back from
 * one. The host is also the controller's delegate: it lists the actions an event may have, and
 * turns a fired action into a line of text for actionFired.
 */
#include <almanac/scheduler/AlmanacController.h>
#include <almanac/ui/AlmanacWindowController.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>
#include <showcase/CalendarHost.h>

namespace qz::showcase {

namespace {

// Calendars carry these numbers as action types and triggerAction matches them later, so
// renumbering would give the events of a stored calendar another title or none.
constexpr QZEventActionType startPlaylist = 1;
constexpr QZEventActionType startCountdown = 2;
constexpr QZEventActionType clearScreen = 3;

constexpr QUuid welcomeLoop(0x5d0c1a70, 0x3e41, 0x4b8e, 0x9a, 0x11, 0x62, 0x07, 0xc4, 0x5e, 0x80, 0x01);
constexpr QUuid announcements(0x5d0c1a70, 0x3e41, 0x4b8e, 0x9a, 0x11, 0x62, 0x07, 0xc4, 0x5e, 0x80, 0x02);

} // namespace

CalendarHost::CalendarHost(QObject *parent)
    : QObject(parent)
    , m_controller(std::make_shared<AlmanacController>(Almanac::fromProtoData(sampleCalendar())))
    , m_window(std::make_unique<AlmanacWindowController>(m_controller))
{
    // The window was built from m_controller in the initializer list, so the controller has to be
    // initialized before it.
    m_controller->setDelegate(this);
    m_window->setWindowTitle(tr("Calendar"));
    // A closed group stands for a new edit. Undo and redo have signals of their own, so listening
    // to the first alone would miss them.
    for (const auto signal : {&UndoManager::didCloseGroup, &UndoManager::didUndo, &UndoManager::didRedo})
        connect(m_window->undoManager(), signal, this, &CalendarHost::changed);
}

// Defined here because the header only forward-declares AlmanacWindowController, and unique_ptr
// needs the complete type to delete it.
CalendarHost::~CalendarHost() = default;

wire::Calendar CalendarHost::sampleCalendar()
{
    const LocalCalendar local = LocalCalendar::current();
    const Date now = Date::currentDateRoundedToNearestSecond();
    // A start one week back means a recurring event is already under way today. Counting in local
    // days instead of 168 hours keeps 8:30 at 8:30 when the clocks change in between.
    const auto lastWeekAt = [&](int hour, int minute) {
        return local.resolve({local.localTime(now).day.addDays(-7), {hour, minute}});
    };

    const AlmanacPtr calendar = Almanac::create();
    const auto add = [&](const QString &name, const QString &description, Date start, QZDaysOfWeek days,
                         const QZEventActionPtr &action) {
        // The recurrence days are set on the last event of the list, so this relies on the append
        // just before it.
        calendar->appendEvent(QZEvent::create(action, start, name, description));
        calendar->events().back()->setRecurrenceDays(days);
    };
    add(tr("Doors Open"), tr("Welcome slides on every screen"), lastWeekAt(8, 30), QZDaysOfWeek::allDays,
        QZEventAction::create(startPlaylist, welcomeLoop));
    add(tr("Lunch Notices"), tr("The menu and the afternoon's programme"), lastWeekAt(12, 15), QZDaysOfWeek::weekDays,
        QZEventAction::create(startPlaylist, announcements));
    add(tr("Evening Show"), tr("Five minutes to curtain"), lastWeekAt(19, 25),
        QZDaysOfWeek::friday | QZDaysOfWeek::saturday, QZEventAction::create(startCountdown));
    add(tr("Screen Check"), tr("Fires once, shortly after launch"), now.addingSeconds(30), QZDaysOfWeek::noDays,
        QZEventAction::create(clearScreen));
    return calendar->protoData();
}

wire::Calendar CalendarHost::storedCalendar() const
{
    return m_controller->calendar()->protoData();
}

void CalendarHost::setStoredCalendar(const wire::Calendar &message)
{
    // The message is parsed before anything is changed, so a throw leaves the undo history as it
    // was too. After a success, the recorded steps belong to the calendar just replaced and are
    // dropped.
    m_controller->setCalendar(Almanac::fromProtoData(message));
    m_window->undoManager()->removeAllActions();
}

void CalendarHost::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QList<AlmanacActionPopupMenuItemData> CalendarHost::actionPopupMenuItems() const
{
    return {
        {.title = tr("No Action")},
        AlmanacActionPopupMenuItemData::separator(),
        {.title = tr("Playlists"), .actionType = startPlaylist, .isEnabled = false},
        {.title = tr("Play Welcome Loop"), .actionType = startPlaylist, .actionUUID = welcomeLoop, .indentLevel = 1},
        {.title = tr("Play Announcements"), .actionType = startPlaylist, .actionUUID = announcements, .indentLevel = 1},
        AlmanacActionPopupMenuItemData::separator(),
        {.title = tr("Start Countdown"), .actionType = startCountdown},
        {.title = tr("Clear Screen"), .actionType = clearScreen},
    };
}

void CalendarHost::triggerAction(const QZEventActionPtr &action)
{
    const QList<AlmanacActionPopupMenuItemData> items = actionPopupMenuItems();
    // Both playlists have type 1, so the id has to match as well. The list is held in a local
    // variable because the iterator found here points into it.
    const auto item = std::ranges::find_if(items, [&](const AlmanacActionPopupMenuItemData &offered) {
        return offered.actionType == action->type() && offered.actionUUID == action->actionUUID();
    });
    const QString title = item != items.end() ? item->title : tr("Unknown Action");
    const QTime time = LocalCalendar::current().localTime(Date::now()).time;
    Q_EMIT actionFired(tr("Calendar: %1 at %2").arg(title, QLocale().toString(time, timeFormatWithSeconds({}))));
}

} // namespace qz::showcase
