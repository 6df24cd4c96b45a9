#pragma once

#include <almanac/model/QZDaysOfWeek.h>
#include <almanac/model/QZEventAction.h>
#include <almanac/model/QZEventOccurrence.h>
#include <platform/Weak.h>

#include <QObject>

#include <set>

namespace qz {

class UndoManager;
struct EventSchedule;

/// What holds an event, and gives it somewhere to record its changes.
class ALMANAC_EXPORT QZEventParent : public virtual Trackable
{
public:
    virtual UndoManager *undoManager() const = 0;
};

/// The date and time of a one-off event; only the time of a repeating one.
struct DateComponents
{
    std::optional<QDate> day;
    QTime time;
};

/// One scheduled event: an action to fire at a date, perhaps again on chosen weekdays.
///
/// Every setter registers undo and signals, for an equal value too. The setters keep the dates consistent with each
/// other, and signal only once they are; create() and fromProtoData() store what they are given, except that the reader
/// takes every date down to its whole second, where occurrences fall.
class ALMANAC_EXPORT QZEvent : public QObject, public std::enable_shared_from_this<QZEvent>
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(std::optional<QString> eventDescription READ eventDescription WRITE setEventDescription NOTIFY
                   eventDescriptionChanged)
    Q_PROPERTY(qz::Date date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(qz::QZDaysOfWeek recurrenceDays READ recurrenceDays WRITE setRecurrenceDays NOTIFY recurrenceDaysChanged)
    Q_PROPERTY(std::optional<qz::Date> recurrenceEndDate READ recurrenceEndDate WRITE setRecurrenceEndDate NOTIFY
                   recurrenceEndDateChanged)
    Q_PROPERTY(std::set<qz::Date> recurrenceExclusionDates READ recurrenceExclusionDates WRITE
                   setRecurrenceExclusionDates NOTIFY recurrenceExclusionDatesChanged)
    Q_PROPERTY(qz::QZEventActionPtr action READ action WRITE setAction NOTIFY actionChanged)

public:
    static constexpr std::array keysAffectingOccurrences{"date", "recurrenceEndDate", "recurrenceExclusionDates",
                                                         "recurrenceDays"};

    static QZEventPtr create(QZEventActionPtr action, Date date, const QString &name,
                             std::optional<QString> description = std::nullopt, QUuid uuid = QUuid::createUuid());
    ~QZEvent() override;

    /// The same occurrences under a new identifier, with a copy of the action and no owner.
    QZEventPtr copy() const;

    /// Throws ProtobufSerializableError for a malformed identifier, timestamp or list of days.
    static QZEventPtr fromProtoData(const wire::Calendar_Event &message);
    wire::Calendar_Event protoData() const;

    QZEventParent *owner() const { return m_owner; }
    void setOwner(QZEventParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const;

    QUuid uuid() const { return m_uuid; }
    void setUuid(QUuid uuid) { m_uuid = uuid; }

    QString name() const { return m_name; }
    void setName(const QString &name);

    std::optional<QString> eventDescription() const { return m_description; }
    void setEventDescription(const std::optional<QString> &description);

    /// Never null.
    QZEventActionPtr action() const { return m_action; }
    void setAction(const QZEventActionPtr &action);

    /// The start, and the time of day of every occurrence.
    Date date() const;
    /// Rounds down to a second. The exclusions move along and the end is pushed ahead; a start that leaves the repeat
    /// days turns them with it.
    void setDate(Date date);

    QZDaysOfWeek recurrenceDays() const;
    /// Advances the start to the first occurrence, and drops the exclusions on days that no longer repeat.
    void setRecurrenceDays(QZDaysOfWeek days);

    /// The last instant of the repetition.
    std::optional<Date> recurrenceEndDate() const;
    /// A date before the start is stored as the start.
    void setRecurrenceEndDate(std::optional<Date> date);

    /// The exact instants that the repetition leaves out.
    const std::set<Date> &recurrenceExclusionDates() const;
    void setRecurrenceExclusionDates(std::set<Date> dates);
    void addRecurrenceExclusionDate(Date date);

    bool isRecurring() const;
    /// From the start to the end of the repetition, or to the distant future. Of no length for a one-off event.
    DateInterval interval() const;
    DateComponents dateComponents() const;

    /// The occurrences within a range, ends included, in the current time zone. A one-off event heeds neither the limit
    /// nor the exclusions. An unbounded query needs a limit: without one it is logged, and answered with the start.
    OccurrenceQueryResult occurrences(const DateInterval &range, std::optional<std::size_t> limit,
                                      bool reversed = false);

Q_SIGNALS:
    void nameChanged();
    void eventDescriptionChanged();
    void actionChanged();
    void dateChanged();
    void recurrenceDaysChanged();
    void recurrenceEndDateChanged();
    void recurrenceExclusionDatesChanged();

private:
    /// The field that the caller assigned; the others follow from it.
    enum class Assigned { date, days, end, exclusions };

    /// The schedule, with the walks that were lately asked of it.
    struct Timing;

    QZEvent();

    void storeSchedule(EventSchedule schedule, Assigned assigned);

    Weak<QZEventParent> m_owner;
    QUuid m_uuid;
    QString m_name;
    std::optional<QString> m_description;
    QZEventActionPtr m_action;
    const std::unique_ptr<Timing> m_timing;
};

} // namespace qz
