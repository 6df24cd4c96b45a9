#pragma once

#include <almanac/model/QZEvent.h>
#include <platform/ListChange.h>

namespace qz {

class Almanac;
using AlmanacPtr = std::shared_ptr<Almanac>;

/// A calendar: an ordered list of events, of which it is the owner, and whether they fire.
///
/// The limit of a query applies to each event, and the merged list is not cut. Occurrences at one instant come in the
/// order of their events.
class ALMANAC_EXPORT Almanac : public QObject, public QZEventParent
{
    Q_OBJECT
    Q_PROPERTY(qz::QZEventList events READ events WRITE setAll NOTIFY eventsChanged)

public:
    struct CurrentAndNext
    {
        std::optional<QZEventOccurrence> current;
        std::optional<QZEventOccurrence> next;
    };

    struct CenteredLimits
    {
        std::size_t earlier;
        std::size_t later;
    };

    /// Empty and active.
    static AlmanacPtr create();
    /// With copies of the events, and no undo manager.
    AlmanacPtr copy() const;

    /// Throws the ProtobufSerializableError of the first event that cannot be read.
    static AlmanacPtr fromProtoData(const wire::Calendar &message);
    wire::Calendar protoData() const;

    /// Not owned.
    UndoManager *undoManager() const override { return m_undoManager; }
    void setUndoManager(UndoManager *manager);

    bool isActive() const { return m_isActive; }
    /// Posts QZNotification::Calendar::didSetCalendarIsActive.
    void setIsActive(bool active);

    const QZEventList &events() const { return m_events; }

    /// These are undoable. Indexes count as a set, in ascending order, with one event for each; those of an insertion
    /// are positions in the list that results. A call with indexes that do not fit is logged and changes nothing.
    void insertEvent(const QZEventPtr &event, int index);
    void insertEvents(const QZEventList &events, const QList<int> &indexes);
    void removeEvent(int index);
    void removeEvents(const QList<int> &indexes);
    void replaceEvent(int index, const QZEventPtr &event);
    void replaceEvents(const QList<int> &indexes, const QZEventList &events);
    void appendEvent(const QZEventPtr &event);

    /// Can be undone, but not redone.
    void removeAllEvents();
    /// Cannot be undone, and drops the calendar's earlier undo steps, whose positions no longer mean anything.
    void setAll(const QZEventList &events);

    OccurrenceQueryResult occurrences(const DateInterval &range, std::optional<std::size_t> limit,
                                      bool reversed = false) const;

    /// Ascending: some before the date, all those at it, and some after it.
    QZEventOccurrenceList occurrencesCenteredOn(Date date, std::size_t count) const;
    /// The limits that occurrencesCenteredOn() gives its two sides.
    static CenteredLimits centeredLimits(std::size_t count, bool hasOccurrenceAtCentre);

    /// Ascending, and at least a second away from the date.
    QZEventOccurrenceList nextOccurrences(Date after, std::size_t count) const;
    QZEventOccurrenceList previousOccurrences(Date before, std::size_t count) const;

    /// The same three for the present moment.
    QZEventOccurrenceList occurrencesCenteredOn(std::size_t count) const
    {
        return occurrencesCenteredOn(Date::now(), count);
    }
    QZEventOccurrenceList nextOccurrences(std::size_t count) const { return nextOccurrences(Date::now(), count); }
    QZEventOccurrenceList previousOccurrences(std::size_t count) const
    {
        return previousOccurrences(Date::now(), count);
    }

    /// The earliest occurrence at or after the date, and the latest at or before it.
    std::optional<QZEventOccurrence> firstOccurrenceFrom(Date date) const;
    std::optional<QZEventOccurrence> lastOccurrenceUntil(Date date) const;

    /// The latest occurrence at or before the date, and the earliest that is at least a second after it.
    CurrentAndNext currentAndNextEvents(Date date) const;

    /// The first whole hour after the date at which nothing occurs, but no later than the last instant that a date
    /// can be picked at (LocalCalendar::pickableDates()).
    Date nextAvailableDate(Date from = Date::now()) const;

    /// From the earliest start to the latest end; absent without events.
    std::optional<DateInterval> totalInterval() const;

Q_SIGNALS:
    void eventsAboutToChange(const qz::ListChange &change);
    void eventsChanged(const qz::ListChange &change);

private:
    Almanac() = default;

    void edit(ListChange change, const QZEventList &incoming, const char *undoKey);
    void replaceList(QZEventList events);
    void transferOwnership(const QZEventList &outgoing, const QZEventList &incoming);

    Weak<UndoManager> m_undoManager;
    bool m_isActive = true;
    QZEventList m_events;
};

} // namespace qz
