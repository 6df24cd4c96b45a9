/*
 * Keeps an event's details, works out the dates it occurs on, and converts it to and from a
 * protobuf message. The name, description and action are plain fields whose setters exchange the
 * value, record the old one for undo and signal. The dates live together in one schedule: a date
 * setter hands a changed copy to storeSchedule(), which swaps it in, empties the remembered walks,
 * registers undo and only then signals. occurrences() reads the schedule through Timing::walk(),
 * which answers a repeated question from those remembered walks.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/model/EventSchedule.h>
#include <almanac/model/QZEvent.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>

#include <deque>
#include <utility>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText name{almanacBundle, "UNDO_NAME"};
constexpr LocalizedText description{almanacBundle, "UNDO_DESCRIPTION"};
constexpr LocalizedText action{almanacBundle, "UNDO_ACTION"};
constexpr LocalizedText date{almanacBundle, "UNDO_START_DATE"};
constexpr LocalizedText days{almanacBundle, "UNDO_RECURRENCE_DAYS"};
constexpr LocalizedText end{almanacBundle, "UNDO_RECURRENCE_END_DATE"};
} // namespace undoNames

// One edit signals several times, and each time the scheduler and the list put the same few questions to every event.
constexpr std::size_t rememberedWalks = 8;

// The fraction is checked before the range, so 1,000,000,000 nanoseconds is reported as a bad
// fraction. The error carries the number that was refused.
Date readDate(const google::protobuf::Timestamp &message, const char *property)
{
    const Date date{message.seconds(), message.nanos()};
    if (date.nanos < 0 || date.nanos >= Date::nanosPerSecond)
        throw ProtobufSerializableError(message, QLatin1String(property), date.nanos);
    if (!timestampDates.contains(date))
        throw ProtobufSerializableError(message, QLatin1String(property), qint64(date.seconds));
    return date;
}

void writeDate(Date date, google::protobuf::Timestamp *message)
{
    message->set_seconds(date.seconds);
    message->set_nanos(date.nanos);
}

} // namespace

struct QZEvent::Timing
{
    struct Query
    {
        DateInterval range;
        std::optional<std::size_t> limit;
        bool reversed;
        // Part of the question because the weekday and time of day of an instant depend on the
        // zone: after a change of zone, an old answer no longer matches.
        QByteArray zoneId;

        bool operator==(const Query &) const = default;
    };

    /// Asks the schedule once for each of the last few questions, while it stays unchanged.
    const DateWalkResult &walk(const DateInterval &range, std::optional<std::size_t> limit, bool reversed);

    EventSchedule schedule;
    // Oldest first, and valid only for the schedule as it stands. Functions that write to the
    // schedule without emptying this do so on a new event, before a walk has been asked of it.
    std::deque<std::pair<Query, DateWalkResult>> recentWalks;
};

// The reference points into recentWalks and lasts until its entry is pushed out or a schedule is
// stored, so a caller must copy what it needs at once.
const DateWalkResult &QZEvent::Timing::walk(const DateInterval &range, std::optional<std::size_t> limit, bool reversed)
{
    const LocalCalendar calendar = LocalCalendar::current();
    const Query query{range, limit, reversed, calendar.timeZone().id()};
    for (const auto &[asked, answer] : recentWalks) {
        if (asked == query)
            return answer;
    }

    // The oldest question goes, however lately it was repeated, since a hit does not move its
    // entry. With eight remembered, a ninth drops the first.
    if (recentWalks.size() == rememberedWalks)
        recentWalks.pop_front();
    // The schedule is walked before the entry is added, so a walk that throws leaves no answer
    // behind.
    return recentWalks.emplace_back(query, schedule.dates(calendar, range, limit, reversed)).second;
}

QZEvent::QZEvent()
    : m_timing(std::make_unique<Timing>())
{}

QZEvent::~QZEvent() = default;

QZEventPtr QZEvent::create(QZEventActionPtr action, Date date, const QString &name, std::optional<QString> description,
                           QUuid uuid)
{
    Q_ASSERT(action);
    QZEventPtr event(new QZEvent);
    event->m_uuid = uuid;
    event->m_name = name;
    event->m_description = std::move(description);
    event->m_action = std::move(action);
    event->m_timing->schedule.start = date;
    return event;
}

QZEventPtr QZEvent::copy() const
{
    QZEventPtr event = create(m_action->copy(), date(), m_name, m_description);
    // The end comes first: a start that advanced past it would drag it along and gain an occurrence.
    const EventSchedule &schedule = m_timing->schedule;
    EventSchedule &copied = event->m_timing->schedule;
    copied.changeEnd(schedule.end);
    copied.changeDays(LocalCalendar::current(), schedule.days);
    // Copied last and unaltered: changeDays() drops exclusions on days that do not repeat, and at
    // that point the copy had none to drop.
    copied.exclusions = schedule.exclusions;
    return event;
}

// The dates go straight into the new event's schedule, so nothing is signalled or recorded for
// undo. An exception on the way discards the half-read event, which is not yet held elsewhere.
QZEventPtr QZEvent::fromProtoData(const wire::Calendar_Event &message)
{
    const QUuid uuid = wire::fromProto(message.uuid());
    const Date start = readDate(message.date(), "date");
    QZEventPtr event = create(QZEventAction::fromProtoData(message.action()), start,
                              wire::fromProtoText(message.name()), std::nullopt, uuid);
    if (!message.description().empty())
        event->m_description = wire::fromProtoText(message.description());

    EventSchedule &schedule = event->m_timing->schedule;
    if (message.has_recurrence_limit_date())
        schedule.end = readDate(message.recurrence_limit_date(), "recurrenceLimitDate");
    for (const auto &excluded : message.recurrence_excluded_dates())
        schedule.exclusions.insert(readDate(excluded, "recurrenceExcludedDates"));

    std::vector<wire::Calendar_Event_DayOfWeek> days;
    for (int i = 0; i < message.recurrence_days_size(); ++i)
        days.push_back(message.recurrence_days(i));
    schedule.days = QZDaysOfWeek::fromProtoData(days);
    return event;
}

wire::Calendar_Event QZEvent::protoData() const
{
    wire::Calendar_Event message;
    *message.mutable_uuid() = wire::toProto(m_uuid);
    message.set_name(wire::toProtoText(m_name));
    if (m_description)
        message.set_description(wire::toProtoText(*m_description));
    const EventSchedule &schedule = m_timing->schedule;
    writeDate(schedule.start, message.mutable_date());
    *message.mutable_action() = m_action->protoData();
    // Without an end the field stays unset, which is how the reader tells an endless series from
    // one with an end.
    if (schedule.end)
        writeDate(*schedule.end, message.mutable_recurrence_limit_date());
    for (const Date excluded : schedule.exclusions)
        writeDate(excluded, message.add_recurrence_excluded_dates());
    for (const auto day : schedule.days.protoData())
        message.add_recurrence_days(day);
    return message;
}

UndoManager *QZEvent::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZEvent::setName(const QString &name)
{
    // The exchange puts the new name in place and passes on the old one. Because recordUndo() is
    // given this same setter, an undo that calls it signals just as the edit did.
    recordUndo(this, &QZEvent::setName, std::exchange(m_name, name), undoNames::name);
    Q_EMIT nameChanged();
}

void QZEvent::setEventDescription(const std::optional<QString> &description)
{
    recordUndo(this, &QZEvent::setEventDescription, std::exchange(m_description, description), undoNames::description);
    Q_EMIT eventDescriptionChanged();
}

void QZEvent::setAction(const QZEventActionPtr &action)
{
    Q_ASSERT(action);
    recordUndo(this, &QZEvent::setAction, std::exchange(m_action, action), undoNames::action);
    Q_EMIT actionChanged();
}

Date QZEvent::date() const
{
    return m_timing->schedule.start;
}

void QZEvent::setDate(Date date)
{
    // Works on a copy, so that storeSchedule() still has the former schedule to compare with and
    // to register for undo.
    EventSchedule schedule = m_timing->schedule;
    schedule.moveStart(LocalCalendar::current(), date);
    storeSchedule(std::move(schedule), Assigned::date);
}

QZDaysOfWeek QZEvent::recurrenceDays() const
{
    return m_timing->schedule.days;
}

void QZEvent::setRecurrenceDays(QZDaysOfWeek days)
{
    EventSchedule schedule = m_timing->schedule;
    schedule.changeDays(LocalCalendar::current(), days);
    storeSchedule(std::move(schedule), Assigned::days);
}

std::optional<Date> QZEvent::recurrenceEndDate() const
{
    return m_timing->schedule.end;
}

void QZEvent::setRecurrenceEndDate(std::optional<Date> date)
{
    EventSchedule schedule = m_timing->schedule;
    schedule.changeEnd(date);
    storeSchedule(std::move(schedule), Assigned::end);
}

const std::set<Date> &QZEvent::recurrenceExclusionDates() const
{
    return m_timing->schedule.exclusions;
}

void QZEvent::setRecurrenceExclusionDates(std::set<Date> dates)
{
    const EventSchedule &schedule = m_timing->schedule;
    storeSchedule({schedule.start, schedule.days, schedule.end, std::move(dates)}, Assigned::exclusions);
}

void QZEvent::addRecurrenceExclusionDate(Date date)
{
    std::set<Date> dates = m_timing->schedule.exclusions;
    dates.insert(date);
    setRecurrenceExclusionDates(std::move(dates));
}

// Undo comes back here with the schedule as it was, and so never runs the setters' rules a second time.
void QZEvent::storeSchedule(EventSchedule schedule, Assigned assigned)
{
    EventSchedule &stored = m_timing->schedule;
    // Compared before the swap, after which the argument holds the former values.
    const bool startMoved = schedule.start != stored.start;
    const bool daysChanged = schedule.days != stored.days;
    const bool endChanged = schedule.end != stored.end;
    const bool exclusionsChanged = schedule.exclusions != stored.exclusions;
    std::swap(stored, schedule);
    // Emptied before the first signal, or an observer asking for occurrences could be given dates
    // of the former schedule.
    m_timing->recentWalks.clear();

    if (UndoManager *manager = undoManager()) {
        // The whole former schedule is captured, so the dates that followed from the assigned one
        // return along with it. Undoing calls this function again, which registers the opposite
        // step.
        manager->registerUndo(
            this, [before = std::move(schedule), assigned](QZEvent &event) { event.storeSchedule(before, assigned); });
        if (assigned == Assigned::date)
            manager->setActionName(undoNames::date);
        else if (assigned == Assigned::days)
            manager->setActionName(undoNames::days);
        else if (assigned == Assigned::end)
            manager->setActionName(undoNames::end);
    }

    // An observer may remove the event from its calendar.
    const QZEventPtr keepAlive = shared_from_this();
    // The assigned field signals even when its value is the same, while one that merely followed
    // signals if it changed. The exclusions go further: they stay silent only when the end was
    // assigned and left them alone. Moving a one-off event that has no end thus gives two signals,
    // first the exclusions and then the date.
    if (assigned == Assigned::end || endChanged)
        Q_EMIT recurrenceEndDateChanged();
    if (assigned != Assigned::end || exclusionsChanged)
        Q_EMIT recurrenceExclusionDatesChanged();
    if (assigned == Assigned::days || daysChanged)
        Q_EMIT recurrenceDaysChanged();
    if (assigned == Assigned::date || startMoved)
        Q_EMIT dateChanged();
}

bool QZEvent::isRecurring() const
{
    return m_timing->schedule.isRecurring();
}

DateInterval QZEvent::interval() const
{
    return m_timing->schedule.interval();
}

DateComponents QZEvent::dateComponents() const
{
    const LocalTime local = LocalCalendar::current().localTime(date());
    return {isRecurring() ? std::nullopt : std::optional(local.day), local.time};
}

OccurrenceQueryResult QZEvent::occurrences(const DateInterval &range, std::optional<std::size_t> limit, bool reversed)
{
    const QZEventPtr self = shared_from_this();
    // Tested before the walk: a series from the 1st to the 10th, asked for the 12th to the 15th,
    // gives an empty result with nothing remaining.
    if (!interval().intersection(range))
        return {};
    if (!isRecurring())
        return {{QZEventOccurrence::startOf(self)}};

    try {
        const DateWalkResult &walked = m_timing->walk(range, limit, reversed);
        OccurrenceQueryResult result{{}, walked.moreRemaining};
        result.occurrences.reserve(walked.dates.size());
        // The event is joined to its dates only here. Remembered walks that held shared pointers
        // to their own event would keep it alive for good.
        for (const Date date : walked.dates)
            result.occurrences.push_back({date, self});
        return result;
    } catch (const AlmanacError &) {
        qCWarning(lcAlmanac, "invalid date range provided -- unbounded start/end with no limit");
        return {{QZEventOccurrence::startOf(self)}};
    }
}

} // namespace qz
