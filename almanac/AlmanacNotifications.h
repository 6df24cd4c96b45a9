#pragma once

#include <QString>

/// What the scheduler posts on the NotificationCenter, always synchronously. The sender is the AlmanacController unless
/// another is named, and a user-info value is a QZEventPtr.
namespace qz::QZNotification::Calendar {

/// The list of events changed, or the controller was given a calendar.
inline const QString eventsChanged = QStringLiteral("calendarEventsChanged");

/// The start, weekdays, end or exclusions of an event changed. One edit may change several, and post for each.
inline const QString eventRecurrenceChanged = QStringLiteral("eventRecurrenceChanged");
inline const QString eventRecurrenceKeyChangedEvent = QStringLiteral("event");

/// The occurrences of one instant have fired.
inline const QString eventWasFired = QStringLiteral("eventWasFired");

/// Before and after part of a series becomes an event of its own; both carry that new event.
inline const QString eventWillSplit = QStringLiteral("eventWillSplit");
inline const QString eventWillSplitKeyEvent = QStringLiteral("event");
inline const QString eventDidSplit = QStringLiteral("eventDidSplit");
inline const QString eventDidSplitKeyEvent = QStringLiteral("event");

/// Sent by the Almanac itself, whenever `isActive` is assigned.
inline const QString didSetCalendarIsActive = QStringLiteral("didSetCalendarIsActive");

} // namespace qz::QZNotification::Calendar
