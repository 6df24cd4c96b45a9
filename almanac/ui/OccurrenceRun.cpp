/*
 * Fetches occurrences from the calendar and cuts each fetch where it stops being complete, so that
 * the run can grow at both ends without gaps. The constructor does this on both sides of the
 * centre, and the two load methods at one end each.
 */
#include <almanac/model/Almanac.h>
#include <almanac/ui/OccurrenceRun.h>

#include <unordered_map>

namespace qz {

namespace {

/// Limits apply to each event, so past the date at which one of them runs out a merged list has gaps. Given the
/// occurrences going away from where the query began, returns the end of the complete part.
template<typename Iterator>
Iterator endOfCompletePart(Iterator nearest, Iterator end, std::size_t limit)
{
    std::unordered_map<const QZEvent *, std::size_t> counts;
    for (auto it = nearest; it != end; ++it) {
        // With a limit of 2 and events A at 1 and 2 and B at 1 and 5, A runs out at 2. B at 5 is
        // cut, as A may have one at 3 that was not fetched. Whatever shares the last date stays.
        if (++counts[it->event.get()] >= limit)
            return std::find_if(it, end, [last = it->date](const auto &other) { return other.date != last; });
    }
    return end;
}

QZEventOccurrenceList fetchChunk(const Almanac &calendar, const DateInterval &range, bool reversed)
{
    QZEventOccurrenceList chunk = calendar.occurrences(range, OccurrenceRun::chunkSize, reversed).occurrences;
    chunk.erase(endOfCompletePart(chunk.begin(), chunk.end(), OccurrenceRun::chunkSize), chunk.end());
    return chunk;
}

} // namespace

OccurrenceRun::OccurrenceRun(const Almanac &calendar, Date centre, std::size_t count)
{
    QZEventOccurrenceList all = calendar.occurrencesCenteredOn(centre, count);
    const auto atCentre = std::ranges::equal_range(all, centre, {}, &QZEventOccurrence::date);
    const auto limits = Almanac::centeredLimits(count, !atCentre.empty());
    // The earlier part is walked backwards from the centre, and base() turns the end of that walk
    // into the first element to keep.
    m_occurrences.assign(endOfCompletePart(std::reverse_iterator(atCentre.begin()), all.rend(), limits.earlier).base(),
                         endOfCompletePart(atCentre.end(), all.end(), limits.later));
}

DateInterval OccurrenceRun::dateRange() const
{
    if (!m_occurrences.empty())
        return {m_occurrences.front().date, m_occurrences.back().date};
    const Date now = Date::now();
    return {now, now};
}

bool OccurrenceRun::loadEarlier(const Almanac &calendar)
{
    // Starting just outside the run keeps its first occurrence from being added twice.
    const auto chunk = fetchChunk(calendar, {Date::distantPast(), dateRange().start.justBefore()}, true);
    // A reversed chunk begins with the latest date, so 9, 8, 7 goes in front of 10 as 7, 8, 9.
    m_occurrences.insert(m_occurrences.begin(), chunk.rbegin(), chunk.rend());
    return !chunk.empty();
}

bool OccurrenceRun::loadLater(const Almanac &calendar)
{
    const auto chunk = fetchChunk(calendar, {dateRange().end.justAfter(), Date::distantFuture()}, false);
    m_occurrences.insert(m_occurrences.end(), chunk.begin(), chunk.end());
    return !chunk.empty();
}

} // namespace qz
