#include <almanac/AlmanacBundle.h>
#include <almanac/model/QZEvent.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/calendar.pb.h>
#include <platform/UndoManager.h>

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

// The years 1 to 9999, as the timestamp message defines them.
constexpr DateInterval storableDates{Date::distantPast(), {253'402'300'799, Date::nanosPerSecond - 1}};

Date readDate(const google::protobuf::Timestamp &message, const char *property)
{
    const Date date{message.seconds(), message.nanos()};
    if (date.nanos < 0 || date.nanos >= Date::nanosPerSecond)
        throw ProtobufSerializableError(message, QLatin1String(property), date.nanos);
    if (!storableDates.contains(date))
        throw ProtobufSerializableError(message, QLatin1String(property), qint64(date.seconds));
    return date;
}

void writeDate(Date date, google::protobuf::Timestamp *message)
{
    message->set_seconds(date.seconds);
    message->set_nanos(date.nanos);
}

} // namespace

QZEventPtr QZEvent::create(QZEventActionPtr action, Date date, const QString &name, std::optional<QString> description,
                           QUuid uuid)
{
    Q_ASSERT(action);
    QZEventPtr event(new QZEvent);
    event->m_uuid = uuid;
    event->m_name = name;
    event->m_description = std::move(description);
    event->m_action = std::move(action);
    event->m_schedule.start = date;
    return event;
}

QZEventPtr QZEvent::copy() const
{
    QZEventPtr event = create(m_action->copy(), date(), m_name, m_description);
    // The end comes first: a start that advanced past it would drag it along and gain an occurrence.
    event->m_schedule.changeEnd(m_schedule.end);
    event->m_schedule.changeDays(LocalCalendar::current(), m_schedule.days);
    event->m_schedule.exclusions = m_schedule.exclusions;
    return event;
}

QZEventPtr QZEvent::fromProtoData(const wire::Calendar_Event &message)
{
    const QUuid uuid = wire::fromProto(message.uuid());
    const Date start = readDate(message.date(), "date");
    QZEventPtr event = create(QZEventAction::fromProtoData(message.action()), start,
                              QString::fromStdString(message.name()), std::nullopt, uuid);
    if (!message.description().empty())
        event->m_description = QString::fromStdString(message.description());

    EventSchedule &schedule = event->m_schedule;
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
    message.set_name(m_name.toStdString());
    if (m_description)
        message.set_description(m_description->toStdString());
    writeDate(m_schedule.start, message.mutable_date());
    *message.mutable_action() = m_action->protoData();
    if (m_schedule.end)
        writeDate(*m_schedule.end, message.mutable_recurrence_limit_date());
    for (const Date excluded : m_schedule.exclusions)
        writeDate(excluded, message.add_recurrence_excluded_dates());
    for (const auto day : m_schedule.days.protoData())
        message.add_recurrence_days(day);
    return message;
}

UndoManager *QZEvent::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZEvent::setName(const QString &name)
{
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

void QZEvent::setDate(Date date)
{
    EventSchedule schedule = m_schedule;
    schedule.moveStart(LocalCalendar::current(), date);
    storeSchedule(std::move(schedule), Assigned::date);
}

void QZEvent::setRecurrenceDays(QZDaysOfWeek days)
{
    EventSchedule schedule = m_schedule;
    schedule.changeDays(LocalCalendar::current(), days);
    storeSchedule(std::move(schedule), Assigned::days);
}

void QZEvent::setRecurrenceEndDate(std::optional<Date> date)
{
    EventSchedule schedule = m_schedule;
    schedule.changeEnd(date);
    storeSchedule(std::move(schedule), Assigned::end);
}

void QZEvent::setRecurrenceExclusionDates(std::set<Date> dates)
{
    storeSchedule({m_schedule.start, m_schedule.days, m_schedule.end, std::move(dates)}, Assigned::exclusions);
}

void QZEvent::addRecurrenceExclusionDate(Date date)
{
    std::set<Date> dates = m_schedule.exclusions;
    dates.insert(date);
    setRecurrenceExclusionDates(std::move(dates));
}

// Undo comes back here with the schedule as it was, and so never runs the setters' rules a second time.
void QZEvent::storeSchedule(EventSchedule schedule, Assigned assigned)
{
    const bool startMoved = schedule.start != m_schedule.start;
    const bool daysChanged = schedule.days != m_schedule.days;
    const bool endChanged = schedule.end != m_schedule.end;
    const bool exclusionsChanged = schedule.exclusions != m_schedule.exclusions;
    std::swap(m_schedule, schedule);
    m_recentWalks.clear();

    if (UndoManager *manager = undoManager()) {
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
    if (assigned == Assigned::end || endChanged)
        Q_EMIT recurrenceEndDateChanged();
    if (assigned != Assigned::end || exclusionsChanged)
        Q_EMIT recurrenceExclusionDatesChanged();
    if (assigned == Assigned::days || daysChanged)
        Q_EMIT recurrenceDaysChanged();
    if (assigned == Assigned::date || startMoved)
        Q_EMIT dateChanged();
}

DateInterval QZEvent::interval() const
{
    return m_schedule.interval();
}

DateComponents QZEvent::dateComponents() const
{
    const LocalTime local = LocalCalendar::current().localTime(date());
    return {isRecurring() ? std::nullopt : std::optional(local.day), local.time};
}

OccurrenceQueryResult QZEvent::occurrences(const DateInterval &range, std::optional<std::size_t> limit, bool reversed)
{
    const QZEventPtr self = shared_from_this();
    if (!interval().intersection(range))
        return {};
    if (!isRecurring())
        return {{QZEventOccurrence::startOf(self)}};

    try {
        const DateWalkResult &walked = walk(range, limit, reversed);
        OccurrenceQueryResult result{{}, walked.moreRemaining};
        result.occurrences.reserve(walked.dates.size());
        for (const Date date : walked.dates)
            result.occurrences.push_back({date, self});
        return result;
    } catch (const AlmanacError &) {
        qCWarning(lcAlmanac, "invalid date range provided -- unbounded start/end with no limit");
        return {{QZEventOccurrence::startOf(self)}};
    }
}

const DateWalkResult &QZEvent::walk(const DateInterval &range, std::optional<std::size_t> limit, bool reversed)
{
    const LocalCalendar calendar = LocalCalendar::current();
    const Query query{range, limit, reversed, calendar.timeZone().id()};
    for (const auto &[asked, answer] : m_recentWalks) {
        if (asked == query)
            return answer;
    }

    if (m_recentWalks.size() == rememberedWalks)
        m_recentWalks.pop_front();
    return m_recentWalks.emplace_back(query, m_schedule.dates(calendar, range, limit, reversed)).second;
}

} // namespace qz
