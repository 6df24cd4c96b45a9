#pragma once

#include <almanac/Export.h>
#include <outside/sundry/Date.h>

#include <memory>
#include <vector>

namespace qz {

class QZEvent;
using QZEventPtr = std::shared_ptr<QZEvent>;
using QZEventList = std::vector<QZEventPtr>;

/// One dated instance of an event.
struct ALMANAC_EXPORT QZEventOccurrence
{
    Date date;
    QZEventPtr event;

    /// The event at its start date, taken to the whole second as every occurrence is.
    static QZEventOccurrence startOf(const QZEventPtr &event);

    /// For logs: the event's name and the date.
    QString description() const;

    /// Equality asks for the same event object as well; the order looks at the dates alone.
    bool operator==(const QZEventOccurrence &) const = default;
    std::weak_ordering operator<=>(const QZEventOccurrence &other) const { return date <=> other.date; }
};

using QZEventOccurrenceList = std::vector<QZEventOccurrence>;

struct OccurrenceQueryResult
{
    QZEventOccurrenceList occurrences;
    bool moreRemaining = false; ///< A limit was reached before the end of the range.
};

} // namespace qz
