/*
 * Fires the actions of a calendar's events when they fall due, and branches events off a series.
 * When the calendar, its events or its active state change, recompute() looks for the first
 * occurrence not yet fired and storeNext() sets a timer. The timer calls fireDueOccurrences(),
 * which records the firings, hands the actions to the delegate and recomputes. m_pendingFrom is
 * the instant from which occurrences still wait, so that a late timer does not skip what it
 * missed. m_firings and m_firedSpans remember what has fired, so that a clock set back does not
 * repeat it.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/AlmanacNotifications.h>
#include <almanac/scheduler/AlmanacController.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZGCDTimer.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>

namespace qz {

namespace notifications = QZNotification::Calendar;

namespace {

// How long before the clock's reading each firing is kept on its own. Older ones are condensed into spans per event,
// which stand for every occurrence between their ends.
constexpr std::int64_t firingsKeptExactly = 2 * secondsPerDay;

constexpr std::int64_t gapBeforeSplit = secondsPerHour;

QString describe(const std::optional<QZEventOccurrence> &occurrence)
{
    return occurrence ? QStringLiteral("Optional(%1)").arg(occurrence->description()) : QStringLiteral("nil");
}

std::optional<Date> firstDateFrom(QZEvent &event, Date date)
{
    const auto found = event.occurrences({date, Date::distantFuture()}, 1).occurrences;
    return found.empty() ? std::nullopt : std::optional(found.front().date);
}

// A series repeats at the time of its start, which therefore must not be one that a clock change has displaced.
Date firstDateAtUsualTime(QZEvent &event, Date occurrence)
{
    // If a daily 02:30 series falls at 03:30 on the day the clocks go forward, the times differ
    // and the next day's 02:30 is taken instead. Without a later occurrence the displaced one has
    // to do.
    const LocalCalendar calendar = LocalCalendar::current();
    if (calendar.localTime(occurrence).time == calendar.localTime(event.date()).time)
        return occurrence;
    return firstDateFrom(event, occurrence.justAfter()).value_or(occurrence);
}

// Compares ownership and not addresses, so the entry of a destroyed event cannot match a new one
// placed in the same memory.
bool isSameEvent(const std::weak_ptr<QZEvent> &event, const QZEventPtr &other)
{
    return !event.owner_before(other) && !other.owner_before(event);
}

} // namespace

AlmanacController::AlmanacController(AlmanacPtr calendar)
    : m_calendar(std::move(calendar))
{
    observeCalendar();
}

AlmanacController::~AlmanacController()
{
    setIsActive(false);
}

void AlmanacController::setUndoManager(UndoManager *manager)
{
    m_undoManager = manager;
}

void AlmanacController::setCalendar(AlmanacPtr calendar)
{
    // What is pending or has fired belongs to the former calendar. Setting the same calendar again
    // keeps the record, or an occurrence could fire twice.
    if (calendar != m_calendar) {
        m_pendingFrom.reset();
        m_firings.clear();
        m_firedSpans.clear();
        m_branchOrigins.clear();
    }
    m_calendar = std::move(calendar);
    m_calendar->setUndoManager(m_undoManager);
    observeCalendar();
    Q_EMIT calendarChanged();
    Q_EMIT isActiveChanged();
}

void AlmanacController::observeCalendar()
{
    const auto handleIsActiveSet = [this](const Notification &) {
        updateEvents();
        Q_EMIT isActiveChanged();
    };

    m_calendarObservations.clear();
    m_calendarObservations.emplace_back(
        connect(m_calendar.get(), &Almanac::eventsChanged, this, &AlmanacController::handleEventsChanged));
    m_calendarObservations.push_back(NotificationCenter::instance().observe(notifications::didSetCalendarIsActive,
                                                                            m_calendar.get(), handleIsActiveSet));
    handleEventsChanged();
}

void AlmanacController::handleEventsChanged()
{
    m_eventObservations.clear();
    for (const QZEventPtr &event : m_calendar->events()) {
        const auto handleChange = [this, changed = std::weak_ptr(event)] {
            updateEvents();
            post(notifications::eventRecurrenceChanged, notifications::eventRecurrenceKeyChangedEvent, changed.lock());
        };
        // One edit can signal several of these keys, and each signal recomputes and posts: moving
        // an event's date signals two to four of them.
        for (const char *key : QZEvent::keysAffectingOccurrences)
            m_eventObservations.push_back(observeKeyPath(event.get(), key, handleChange));
    }
    updateEvents();
    post(notifications::eventsChanged);
}

void AlmanacController::updateEvents()
{
    recompute(false);
}

void AlmanacController::recompute(bool isTimerRun)
{
    const Date now = Date::now();
    const bool isOverdue = isActive() && m_pendingFrom && *m_pendingFrom <= now;

    // With 09:00:00 pending, an edit at 09:00:02 searches from 09:00:00 and still finds that
    // occurrence, which a search from the present would lose. While inactive nothing counts as
    // overdue, so what passes in that time is not made up later.
    const Date from = isOverdue ? *m_pendingFrom : now.justAfter();
    std::optional<QZEventOccurrence> next = firstUnfiredOccurrenceFrom(from);
    // An edit leaves an overdue instant in place, because the due occurrence may be gone only for
    // a moment: branchOff() cuts the series before it appends the branch, and the cut alone
    // already recomputes. The timer run is what moves the instant on.
    if (!isOverdue || isTimerRun)
        m_pendingFrom = isActive() && next ? std::optional(next->date) : std::nullopt;
    m_current = m_calendar->lastOccurrenceUntil(now);
    storeNext(std::move(next));
}

void AlmanacController::setNextEventOccurrence(std::optional<QZEventOccurrence> occurrence)
{
    // A next occurrence without a pending instant is how fireDueOccurrences() recognises one set
    // by hand. It lasts until a recompute replaces it.
    m_pendingFrom.reset();
    storeNext(std::move(occurrence));
}

void AlmanacController::storeNext(std::optional<QZEventOccurrence> occurrence)
{
    qCDebug(lcAlmanac).noquote() << "next:" << describe(m_next) << "->" << describe(occurrence);
    m_next = std::move(occurrence);

    // With nothing ahead the timer still fires when the clock is set back or the zone changes, either of which may
    // bring occurrences back ahead.
    m_timer.reset();
    if (isActive()) {
        const std::optional<Date> deadline = m_pendingFrom ? m_pendingFrom
                                             : m_next      ? std::optional(m_next->date)
                                                           : std::nullopt;
        m_timer = QZGCDTimer::schedule(deadline, [this] { fireDueOccurrences(); });
    }
}

void AlmanacController::fireDueOccurrences()
{
    // Nothing was due, or what was has been deleted or moved; or the time zone has changed or the clock has been set
    // back.
    if (!m_next || m_next->date > Date::now())
        return recompute(true);

    const Date instant = m_next->date;
    QZEventOccurrenceList due{*m_next};
    const bool wasSetByHand = !m_pendingFrom;
    if (!wasSetByHand) {
        due = m_calendar->occurrences({instant, instant}, std::nullopt).occurrences;
        std::erase_if(due, [this](const QZEventOccurrence &occurrence) { return hasFired(occurrence); });
        // Moved on and recorded before an action runs, since an action that edits the calendar
        // recomputes at once and would find these occurrences again. If 09:00 and 09:01 were both
        // missed, a run at 09:05 fires 09:00, and the recompute at the end then finds 09:01.
        m_pendingFrom = instant.justAfter();
        recordFirings(due);
    }

    // An action may remove the events that follow it, switch the calendar off or destroy the controller.
    const QPointer self(this);
    for (const QZEventOccurrence &occurrence : due) {
        // Tested again for each action, as the one before may have changed the answer. An
        // occurrence set by hand need not belong to the calendar.
        if (isActive() && m_delegate && (wasSetByHand || occurrence.event->owner() == m_calendar.get()))
            m_delegate->triggerAction(occurrence.event->action());
        if (!self)
            return;
    }

    recompute(true);
    if (isActive() && !due.empty())
        post(notifications::eventWasFired);
}

bool AlmanacController::hasFired(const QZEventOccurrence &occurrence) const
{
    const auto found = m_firings.find(occurrence.date);
    if (found != m_firings.end() && std::ranges::any_of(found->second, [&occurrence](const auto &event) {
            return isSameEvent(event, occurrence.event);
        }))
        return true;
    const auto spans = m_firedSpans.find(occurrence.event);
    return spans != m_firedSpans.end() && std::ranges::any_of(spans->second, [&occurrence](const auto &span) {
               return span.first <= occurrence.date && occurrence.date <= span.second;
           });
}

void AlmanacController::recordFirings(const QZEventOccurrenceList &occurrences)
{
    // A branch stands in for its series: what fired of the one has fired of the other, should an undo bring it back.
    for (const QZEventOccurrence &occurrence : occurrences) {
        std::vector<std::weak_ptr<QZEvent>> &fired = m_firings[occurrence.date];
        // Follows the branches back: if C was branched off B and B off A, a firing of C is
        // recorded for all three. An origin that no longer exists ends the walk.
        for (std::weak_ptr<QZEvent> event = occurrence.event; !event.expired();) {
            fired.push_back(event);
            const auto origin = m_branchOrigins.find(event);
            if (origin == m_branchOrigins.end())
                break;
            event = origin->second;
        }
    }
    condenseFirings(Date::now().addingSeconds(-firingsKeptExactly));
}

void AlmanacController::condenseFirings(Date before)
{
    // A firing extends the event's latest span when no occurrence of the event lies between the two; otherwise, as
    // after a clock that ran ahead and was corrected, it starts a span of its own, and the days between stay unfired.
    const auto end = m_firings.lower_bound(before);
    for (auto firing = m_firings.begin(); firing != end; ++firing) {
        const Date date = firing->first;
        for (const std::weak_ptr<QZEvent> &fired : firing->second) {
            const QZEventPtr event = fired.lock();
            if (!event)
                continue;
            // The spans are in order; the one that may take the firing is the last that starts no later.
            std::vector<std::pair<Date, Date>> &spans = m_firedSpans[event];
            const auto after = std::ranges::upper_bound(spans, date, {}, &std::pair<Date, Date>::first);
            if (after != spans.begin()) {
                std::pair<Date, Date> &span = *std::prev(after);
                if (date <= span.second)
                    continue;
                // For a daily event with a span from the 1st to the 3rd, a firing on the 4th finds
                // nothing in between and extends the span. A firing on the 6th finds the 4th
                // first, and so gets a span of its own.
                const auto between = firstDateFrom(*event, span.second.justAfter());
                if ((!between || *between >= date) && (after == spans.end() || date < after->first)) {
                    span.second = date;
                    continue;
                }
            }
            spans.insert(after, {date, date});
        }
    }
    m_firings.erase(m_firings.begin(), end);
    std::erase_if(m_firedSpans, [](const auto &entry) { return entry.first.expired(); });
}

std::optional<QZEventOccurrence> AlmanacController::firstUnfiredOccurrenceFrom(Date date) const
{
    for (auto next = m_calendar->firstOccurrenceFrom(date); next; next = m_calendar->firstOccurrenceFrom(date)) {
        for (const QZEventOccurrence &occurrence :
             m_calendar->occurrences({next->date, next->date}, std::nullopt).occurrences) {
            if (!hasFired(occurrence))
                return occurrence;
        }
        // Everything at this instant has fired, so the search resumes just after it; from the same
        // instant it would find the same occurrences without end.
        date = next->date.justAfter();
    }
    return std::nullopt;
}

// Returns null when the date is not after the start, which would leave the old series empty, or
// when no occurrence follows it.
QZEventPtr AlmanacController::splitEvent(const QZEventPtr &event, Date date)
{
    const auto first = event->date() < date ? firstDateFrom(*event, date) : std::nullopt;
    if (!first)
        return nullptr;

    const Date cut = firstDateAtUsualTime(*event, *first);
    const std::set<Date> &exclusions = event->recurrenceExclusionDates();
    QZEventPtr continuation = event->copy();
    continuation->setDate(cut);
    // setDate() has moved the copied exclusions along with the start, so those of the original
    // from the cut onwards are put back at their own instants.
    continuation->setRecurrenceExclusionDates({exclusions.lower_bound(cut), exclusions.end()});
    // A cut at 09:00 ends the old series at 08:00, which leaves the cut to the continuation and
    // the day before to the series.
    branchOff(event, continuation, [event, cut] { event->setRecurrenceEndDate(cut.addingSeconds(-gapBeforeSplit)); });
    return continuation;
}

QZEventPtr AlmanacController::excludeDate(Date date, const QZEventPtr &event)
{
    // A date before the start is refused here, although a search from it would find the first
    // occurrence.
    const auto excluded = event->interval().contains(date) ? firstDateFrom(*event, date) : std::nullopt;
    if (!excluded)
        return nullptr;

    QZEventPtr single = event->copy();
    // The repetition is taken off before the date is set, so that moving the start finds no end to
    // push ahead and no repeat days to turn.
    single->setRecurrenceEndDate(std::nullopt);
    single->setRecurrenceDays(QZDaysOfWeek::noDays);
    single->setDate(*excluded);
    branchOff(event, single, [event, excluded] { event->addRecurrenceExclusionDate(*excluded); });
    return single;
}

void AlmanacController::branchOff(const QZEventPtr &event, const QZEventPtr &branch,
                                  const std::function<void()> &cutSeries)
{
    // Copied before the calendar holds the branch. Without this, excluding an occurrence that has
    // just fired would give a single event at the same instant that counts as unfired.
    for (auto &[date, fired] : m_firings) {
        if (std::ranges::any_of(fired, [&event](const auto &each) { return isSameEvent(each, event); }))
            fired.push_back(branch);
    }
    if (const auto spans = m_firedSpans.find(event); spans != m_firedSpans.end())
        m_firedSpans[branch] = spans->second;
    std::erase_if(m_branchOrigins, [](const auto &entry) { return entry.first.expired(); });
    m_branchOrigins[branch] = event;

    // Stays open until the function returns, so that the cut and the append share one group.
    const UndoGroup group(m_undoManager);
    post(notifications::eventWillSplit, notifications::eventWillSplitKeyEvent, branch);
    cutSeries();
    m_calendar->appendEvent(branch);
    post(notifications::eventDidSplit, notifications::eventDidSplitKeyEvent, branch);
}

void AlmanacController::removeEvent(const QZEventPtr &event)
{
    const QZEventList &events = m_calendar->events();
    // An event that the calendar does not hold is passed over.
    if (const auto found = std::ranges::find(events, event); found != events.end())
        m_calendar->removeEvent(int(found - events.begin()));
}

void AlmanacController::post(const QString &name, const QString &key, const QZEventPtr &event)
{
    NotificationCenter::instance().post(name, this,
                                        event ? QVariantMap{{key, QVariant::fromValue(event)}} : QVariantMap());
}

} // namespace qz
