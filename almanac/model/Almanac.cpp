/*
 * Keeps an ordered list of events and answers date queries by merging what each event yields.
 * Indexed changes go through edit(), which swaps in a new list between its two signals and
 * registers the inverse edit for undo. Wholesale changes go through replaceList(), which signals
 * an empty change and registers nothing itself. Both pass ownership on through
 * transferOwnership(). The queries for next, previous, current and centred occurrences are date
 * ranges given to occurrences() with a limit and a direction.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/AlmanacNotifications.h>
#include <almanac/model/Almanac.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>

#include <unordered_set>
#include <utility>

namespace qz {

namespace {

using Kind = ListChange::Kind;

// nextAvailableDate() looks for taken hours no further ahead than this, and at no more than
// availabilityLimit occurrences of each event; whatever lies beyond counts as free.
constexpr std::int64_t availabilityHorizon = 365 * secondsPerDay;
constexpr std::size_t availabilityLimit = 300;

// A replacement is its own inverse: the outgoing events go back to the same indexes.
Kind inverseOf(Kind kind)
{
    return kind == Kind::insertion ? Kind::removal : kind == Kind::removal ? Kind::insertion : kind;
}

// Needs indexes that are sorted and not empty, since only the first and last are compared with the
// bounds. Insertion positions refer to the resulting list: inserting two events into three allows
// positions 0 to 4, so {3, 4} fits and {3, 5} does not.
bool fits(const ListChange &change, const QZEventList &list, const QZEventList &incoming)
{
    const qsizetype positions = std::ssize(list) + (change.kind == Kind::insertion ? change.indexes.size() : 0);
    return change.indexes.front() >= 0 && change.indexes.back() < positions
           && (change.kind == Kind::removal || std::ssize(incoming) == change.indexes.size());
}

// Even under a limit of 1 the merged list can hold one occurrence from each event, so the answer
// is its front and not its only element.
std::optional<QZEventOccurrence> firstOf(const OccurrenceQueryResult &result)
{
    return result.occurrences.empty() ? std::nullopt : std::optional(result.occurrences.front());
}

} // namespace

AlmanacPtr Almanac::create()
{
    return AlmanacPtr(new Almanac);
}

AlmanacPtr Almanac::copy() const
{
    QZEventList copies;
    // The new calendar needs events of its own, because replaceList() makes it the owner of
    // whatever it is given.
    for (const QZEventPtr &event : m_events)
        copies.push_back(event->copy());

    AlmanacPtr calendar = create();
    calendar->replaceList(std::move(copies));
    calendar->setIsActive(m_isActive);
    return calendar;
}

AlmanacPtr Almanac::fromProtoData(const wire::Calendar &message)
{
    QZEventList events;
    for (const wire::Calendar_Event &event : message.events())
        events.push_back(QZEvent::fromProtoData(event));

    AlmanacPtr calendar = create();
    calendar->replaceList(std::move(events));
    // Sets the field directly, so that reading a calendar posts no notification, which
    // setIsActive() would do.
    calendar->m_isActive = message.is_active();
    return calendar;
}

wire::Calendar Almanac::protoData() const
{
    wire::Calendar message;
    for (const QZEventPtr &event : m_events)
        *message.add_events() = event->protoData();
    message.set_is_active(m_isActive);
    return message;
}

void Almanac::setUndoManager(UndoManager *manager)
{
    m_undoManager = manager;
}

void Almanac::setIsActive(bool active)
{
    // The exchange assigns the flag and yields the former value, which undo passes back to this
    // method. Nothing checks for an unchanged value, so the notification below goes out even then.
    recordUndo(this, &Almanac::setIsActive, std::exchange(m_isActive, active),
               LocalizedText{almanacBundle, active ? "UNDO_ENABLE_CALENDAR" : "UNDO_DISABLE_CALENDAR"});
    NotificationCenter::instance().post(QZNotification::Calendar::didSetCalendarIsActive, this);
}

void Almanac::insertEvent(const QZEventPtr &event, int index)
{
    edit({Kind::insertion, {index}}, {event}, "UNDO_INSERT_EVENT");
}

void Almanac::insertEvents(const QZEventList &events, const QList<int> &indexes)
{
    edit({Kind::insertion, indexes}, events, "UNDO_INSERT_EVENTS");
}

void Almanac::removeEvent(int index)
{
    edit({Kind::removal, {index}}, {}, "UNDO_REMOVE_EVENT");
}

void Almanac::removeEvents(const QList<int> &indexes)
{
    edit({Kind::removal, indexes}, {}, "UNDO_REMOVE_EVENTS");
}

void Almanac::replaceEvent(int index, const QZEventPtr &event)
{
    edit({Kind::replacement, {index}}, {event}, "UNDO_REPLACE_EVENT");
}

void Almanac::replaceEvents(const QList<int> &indexes, const QZEventList &events)
{
    edit({Kind::replacement, indexes}, events, "UNDO_REPLACE_EVENTS");
}

void Almanac::appendEvent(const QZEventPtr &event)
{
    // The size is a valid insertion position because fits() counts the new event: with three
    // events, index 3 lies below 4.
    insertEvent(event, int(m_events.size()));
}

// Undoing calls this method again with the inverse change and the outgoing events, and that call
// registers its own inverse in turn. Both early returns come before the first signal, so a
// rejected change emits neither.
void Almanac::edit(ListChange change, const QZEventList &incoming, const char *undoKey)
{
    change.indexes = sortedIndexes(change.indexes);
    if (change.indexes.isEmpty())
        return;
    if (!fits(change, m_events, incoming)) {
        qCWarning(lcAlmanac) << "indexes" << change.indexes << "do not fit a calendar of" << m_events.size()
                             << "events";
        return;
    }

    // Sent while m_events is still untouched, so that listeners can read the old list.
    Q_EMIT eventsAboutToChange(change);
    QZEventList events = m_events;
    QZEventList outgoing;
    // A replacement removes first and then inserts at the same indexes: putting X at 1 in A, B, C
    // gives A, C and then A, X, C.
    if (change.kind != Kind::insertion) {
        outgoing = objectsAt(events, change.indexes);
        removeAtIndexes(events, change.indexes);
    }
    insertAtIndexes(events, incoming, change.indexes);
    transferOwnership(outgoing, incoming);
    m_events = std::move(events);

    if (m_undoManager) {
        const ListChange inverse{inverseOf(change.kind), change.indexes};
        // The action holds the outgoing events themselves and not copies, so undo brings back the
        // same objects.
        m_undoManager->registerUndo(
            this, [inverse, outgoing, undoKey](Almanac &calendar) { calendar.edit(inverse, outgoing, undoKey); });
        m_undoManager->setActionName(almanacBundle().text(undoKey));
    }
    Q_EMIT eventsChanged(change);
}

void Almanac::removeAllEvents()
{
    // The list must be captured before replaceList() empties it. The undo step runs replaceList(),
    // which registers nothing, hence there is no redo.
    if (m_undoManager) {
        m_undoManager->registerUndo(this, [events = m_events](Almanac &calendar) { calendar.replaceList(events); });
        m_undoManager->setActionName(almanacBundle().text("UNDO_REMOVE_ALL_EVENTS"));
    }
    replaceList({});
}

void Almanac::setAll(const QZEventList &events)
{
    if (m_undoManager)
        m_undoManager->removeAllActions(this);
    replaceList(events);
}

void Almanac::replaceList(QZEventList events)
{
    Q_EMIT eventsAboutToChange({});
    transferOwnership(m_events, events);
    // After the swap the parameter holds the former list, which therefore lasts until
    // eventsChanged has been delivered.
    std::swap(m_events, events);
    Q_EMIT eventsChanged({});
}

void Almanac::transferOwnership(const QZEventList &outgoing, const QZEventList &incoming)
{
    // Outgoing events are released before incoming ones are claimed, so an event in both lists
    // ends up owned. One that has since been given another owner keeps it.
    for (const QZEventPtr &event : outgoing) {
        if (event->owner() == this)
            event->setOwner(nullptr);
    }
    for (const QZEventPtr &event : incoming)
        event->setOwner(this);
}

OccurrenceQueryResult Almanac::occurrences(const DateInterval &range, std::optional<std::size_t> limit,
                                           bool reversed) const
{
    OccurrenceQueryResult merged;
    for (const QZEventPtr &event : m_events) {
        // Each event gets the full limit, because any one of them might supply all the nearest
        // occurrences. Past the first `limit` entries the merged list can have gaps: with a limit
        // of 2, a daily and a monthly event give two days and two months, without the daily
        // occurrences in between.
        OccurrenceQueryResult result = event->occurrences(range, limit, reversed);
        std::ranges::move(result.occurrences, std::back_inserter(merged.occurrences));
        merged.moreRemaining |= result.moreRemaining;
    }

    // Descending is the exact mirror image, so that simultaneous occurrences never swap places between queries.
    std::ranges::stable_sort(merged.occurrences, {}, &QZEventOccurrence::date);
    if (reversed)
        std::ranges::reverse(merged.occurrences);
    return merged;
}

Almanac::CenteredLimits Almanac::centeredLimits(std::size_t count, bool hasOccurrenceAtCentre)
{
    // A count of 5 gives 2 earlier and 3 later, or 1 and 3 when an occurrence at the centre takes
    // a place. The test for a positive half keeps a count of 0 or 1 from wrapping round below
    // zero.
    const std::size_t half = count / 2;
    return {hasOccurrenceAtCentre && half > 0 ? half - 1 : half, count - half};
}

QZEventOccurrenceList Almanac::occurrencesCenteredOn(Date date, std::size_t count) const
{
    const QZEventOccurrenceList atDate = occurrences({date, date}, 1).occurrences;
    const CenteredLimits limits = centeredLimits(count, !atDate.empty());

    // The ranges stop just before and start just after the date, so what occurs at the date itself
    // is not listed twice.
    QZEventOccurrenceList all = occurrences({Date::distantPast(), date.justBefore()}, limits.earlier, true).occurrences;
    std::ranges::reverse(all);
    std::ranges::copy(atDate, std::back_inserter(all));
    QZEventOccurrenceList later = occurrences({date.justAfter(), Date::distantFuture()}, limits.later).occurrences;
    std::ranges::move(later, std::back_inserter(all));
    return all;
}

QZEventOccurrenceList Almanac::nextOccurrences(Date after, std::size_t count) const
{
    return occurrences({after.addingSeconds(1), Date::distantFuture()}, count).occurrences;
}

QZEventOccurrenceList Almanac::previousOccurrences(Date before, std::size_t count) const
{
    // Searched backward so that the limit keeps the occurrences nearest the date, then turned
    // round to ascend.
    QZEventOccurrenceList list = occurrences({Date::distantPast(), before.addingSeconds(-1)}, count, true).occurrences;
    std::ranges::reverse(list);
    return list;
}

std::optional<QZEventOccurrence> Almanac::firstOccurrenceFrom(Date date) const
{
    return firstOf(occurrences({date, Date::distantFuture()}, 1));
}

std::optional<QZEventOccurrence> Almanac::lastOccurrenceUntil(Date date) const
{
    return firstOf(occurrences({Date::distantPast(), date}, 1, true));
}

Almanac::CurrentAndNext Almanac::currentAndNextEvents(Date date) const
{
    // At the distant future, a second more would start the range after its end.
    return {lastOccurrenceUntil(date),
            firstOccurrenceFrom(date == Date::distantFuture() ? date : date.addingSeconds(1))};
}

Date Almanac::nextAvailableDate(Date from) const
{
    std::unordered_set<Date> taken;
    const auto coming = occurrences({from, from.addingSeconds(availabilityHorizon)}, availabilityLimit);
    for (const QZEventOccurrence &occurrence : coming.occurrences)
        taken.insert(occurrence.date);

    // The new event's date is shown in a date picker, and one that the picker cannot show could be neither shown nor
    // kept. There is no later hour to move on to from the last it can, taken or not.
    const LocalCalendar calendar = LocalCalendar::current();
    const DateInterval pickable = calendar.pickableDates();
    // Only an occurrence at exactly the candidate's instant blocks it. From 9:20, with 10:00 and
    // 11:00 taken, the result is 12:00; an occurrence at 10:30 would not matter.
    Date candidate = calendar.dateForNextHour(from);
    while (candidate < pickable.end && taken.contains(candidate))
        candidate = calendar.dateForNextHour(candidate);
    // Also lifts a candidate that lies before the first pickable date.
    return std::clamp(candidate, pickable.start, pickable.end);
}

std::optional<DateInterval> Almanac::totalInterval() const
{
    // The first event's span is the seed, as any made-up starting interval would widen the result.
    // Spans of 1 to 3 and 2 to 8 give 1 to 8.
    std::optional<DateInterval> total;
    for (const QZEventPtr &event : m_events) {
        const DateInterval span = event->interval();
        total = total ? DateInterval{std::min(total->start, span.start), std::max(total->end, span.end)} : span;
    }
    return total;
}

} // namespace qz
