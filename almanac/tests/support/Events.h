/*
 * Gives tests short ways to build events and calendars, to turn dates into comparable text and to
 * see what a controller triggered. makeEvent() reads its start through at() and RecordingHost
 * stamps actions with Date::now(), so a ManualClock has to be current before either is used with
 * test times.
 */
#pragma once

#include <almanac/scheduler/AlmanacController.h>
#include <almanac/tests/support/ManualClock.h>
#include <testing/Testing.h>

#include <QStringList>

namespace qz::test {

using Days = QZDaysOfWeek;

inline QZEventPtr makeEvent(const QString &start, Days days = Days::noDays, const QString &name = "Event",
                            QZEventActionType type = 1)
{
    QZEventPtr event = QZEvent::create(QZEventAction::create(type), at(start), name);
    event->setRecurrenceDays(days);
    return event;
}

inline AlmanacPtr makeCalendar(const QZEventList &events)
{
    AlmanacPtr calendar = Almanac::create();
    calendar->setAll(events);
    return calendar;
}

/// Dates or occurrences as "03-04 09:00, 03-05 09:00".
template<typename List>
QString readings(const List &list)
{
    QStringList texts;
    for (const auto &entry : list) {
        if constexpr (requires { entry.date; })
            texts.append(reading(entry.date));
        else
            texts.append(reading(entry));
    }
    return texts.join(", ");
}

// The range is open at both ends, so count is what stops an endless series.
inline QString firstReadings(const QZEventPtr &event, std::size_t count)
{
    return readings(event->occurrences({Date::distantPast(), Date::distantFuture()}, count).occurrences);
}

/// Notes each action that it is given as "type@reading".
struct RecordingHost : AlmanacControllerDelegate
{
    QList<AlmanacActionPopupMenuItemData> actionPopupMenuItems() const override { return items; }
    void triggerAction(const QZEventActionPtr &action) override
    {
        // The action is noted before onTrigger runs, so a callback already finds it in fired.
        fired.append(QString("%1@%2").arg(action->type().rawValue).arg(reading(Date::now())));
        if (onTrigger)
            onTrigger();
    }

    // Empties the list as it is read, so the next call tells what fired since this one.
    QString takeFired() { return std::exchange(fired, {}).join(", "); }

    QList<AlmanacActionPopupMenuItemData> items;
    QStringList fired;
    std::function<void()> onTrigger;
};

} // namespace qz::test
