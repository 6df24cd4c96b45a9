#pragma once

#include <almanac/model/QZEventOccurrence.h>

namespace qz {

class Almanac;

/// The stretch of a calendar's occurrences that the list has loaded: ascending, with none missing between its ends.
class OccurrenceRun
{
public:
    /// How many occurrences of each event one fetch asks for.
    static constexpr std::size_t chunkSize = 50;

    OccurrenceRun() = default;
    /// Up to `count` occurrences of each event, half on either side of the date.
    OccurrenceRun(const Almanac &calendar, Date centre, std::size_t count = chunkSize);

    const QZEventOccurrenceList &occurrences() const { return m_occurrences; }
    /// From the first occurrence to the last; the present instant when there are none.
    DateInterval dateRange() const;

    /// Each adds a chunk at one end, and returns whether there was anything to add.
    bool loadEarlier(const Almanac &calendar);
    bool loadLater(const Almanac &calendar);

private:
    QZEventOccurrenceList m_occurrences;
};

} // namespace qz
