#pragma once

#include <almanac/model/Almanac.h>
#include <almanac/scheduler/AlmanacControllerDelegate.h>
#include <platform/Observation.h>

#include <map>

namespace qz {

class QZGCDTimer;

/// Runs one calendar: hands the action of each occurrence to the delegate when it falls due. It needs no window.
///
/// While the calendar is active every occurrence fires exactly once and never early, whatever is edited meanwhile. A
/// clock that is set back fires nothing a second time, and what it brings back ahead of it fires at its time.
/// Those that fall due while the application is busy or asleep fire late, in order; those that pass while the calendar
/// is inactive never do. See AlmanacNotifications.h for what it posts.
class ALMANAC_EXPORT AlmanacController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qz::AlmanacPtr calendar READ calendar WRITE setCalendar NOTIFY calendarChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)

public:
    explicit AlmanacController(AlmanacPtr calendar);
    /// Leaves the calendar inactive: store it before this.
    ~AlmanacController() override;

    AlmanacControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(AlmanacControllerDelegate *delegate) { m_delegate = delegate; }

    /// Not owned. Groups the edits below, and is lent to each calendar that is set later.
    UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(UndoManager *manager);

    /// Never null.
    const AlmanacPtr &calendar() const { return m_calendar; }
    void setCalendar(AlmanacPtr calendar);

    /// The calendar's own flag.
    bool isActive() const { return m_calendar->isActive(); }
    void setIsActive(bool active) { m_calendar->setIsActive(active); }

    /// The latest occurrence that had happened at the last recomputation.
    const std::optional<QZEventOccurrence> &currentEventOccurrence() const { return m_current; }
    void setCurrentEventOccurrence(std::optional<QZEventOccurrence> occurrence) { m_current = std::move(occurrence); }

    /// The occurrence that the timer waits for. One that is set by hand holds until the next recomputation.
    const std::optional<QZEventOccurrence> &nextEventOccurrence() const { return m_next; }
    void setNextEventOccurrence(std::optional<QZEventOccurrence> occurrence);

    /// Recomputes the current and the next occurrence, as every change to the calendar does.
    void updateEvents();

    /// Ends a series an hour before its first occurrence from `date` on, and returns the new event that continues it.
    /// Null, with nothing changed, unless the date is after the start and there is such an occurrence. One undo step.
    /// An occurrence whose time a clock change skips stays with the old series, unless it is the last.
    QZEventPtr splitEvent(const QZEventPtr &event, Date date);

    /// Takes the first occurrence from `date` on out of a series, and returns the one-off event that stands in for it.
    /// Null, with nothing changed, unless the date is within the series and there is such an occurrence. One undo step.
    QZEventPtr excludeDate(Date date, const QZEventPtr &event);

    /// Does nothing for an event that is not in the calendar.
    void removeEvent(const QZEventPtr &event);

Q_SIGNALS:
    void calendarChanged();
    /// The flag was assigned, in whatever way, and the occurrences have been recomputed.
    void isActiveChanged();

private:
    void observeCalendar();
    void handleEventsChanged();
    void recompute(bool isTimerRun);
    void storeNext(std::optional<QZEventOccurrence> occurrence);
    void fireDueOccurrences();
    bool hasFired(const QZEventOccurrence &occurrence) const;
    void recordFirings(const QZEventOccurrenceList &occurrences);
    void condenseFirings(Date before);
    std::optional<QZEventOccurrence> firstUnfiredOccurrenceFrom(Date date) const;
    void branchOff(const QZEventPtr &event, const QZEventPtr &branch, const std::function<void()> &cutSeries);
    void post(const QString &name, const QString &key = {}, const QZEventPtr &event = {});

    Weak<AlmanacControllerDelegate> m_delegate;
    Weak<UndoManager> m_undoManager;
    AlmanacPtr m_calendar;
    std::optional<QZEventOccurrence> m_current;
    std::optional<QZEventOccurrence> m_next;

    /// Everything earlier has fired or was passed over. Once the clock reaches it, only the timer moves it on, so no
    /// edit can lose an occurrence that is due; a split, for one, takes it out of the calendar for a moment.
    std::optional<Date> m_pendingFrom;
    /// The events fired at each instant, so that none fires twice when the clock is set back and an edit recomputes.
    std::map<Date, std::vector<std::weak_ptr<QZEvent>>> m_firings;
    /// Per event, the spans of its older firings, each from the first to the last of a run of its occurrences that all
    /// fired. What lies within one counts as fired for that event alone.
    std::map<std::weak_ptr<QZEvent>, std::vector<std::pair<Date, Date>>, std::owner_less<>> m_firedSpans;
    /// The series that each split or exclusion branched off.
    std::map<std::weak_ptr<QZEvent>, std::weak_ptr<QZEvent>, std::owner_less<>> m_branchOrigins;
    std::shared_ptr<QZGCDTimer> m_timer;

    Observations m_calendarObservations;
    Observations m_eventObservations;
};

} // namespace qz
