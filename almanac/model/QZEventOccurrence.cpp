/*
 * Builds the occurrence at an event's start, without the fraction of a second, and words an
 * occurrence for logs.
 */
#include <almanac/model/QZEvent.h>
#include <almanac/model/QZEventOccurrence.h>

namespace qz {

QZEventOccurrence QZEventOccurrence::startOf(const QZEventPtr &event)
{
    return {event->date().flooredToSecond(), event};
}

QString QZEventOccurrence::description() const
{
    return event->name() + u' ' + date.description();
}

} // namespace qz
