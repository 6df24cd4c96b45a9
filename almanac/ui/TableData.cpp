/*
 * Turns occurrences or events into one flat row list and answers questions about it by row number.
 * The two static builders fill the rows and pick the tinted one; nothing changes them afterwards.
 * Lookups go through a single typed accessor, so a row of another kind and a row out of range look
 * alike to callers.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/model/QZEvent.h>
#include <almanac/ui/TableData.h>
#include <outside/sundry/Collections.h>

#include <cmath>

namespace qz {

namespace {

QString sectionName(QZOccurrenceDateType section)
{
    static constexpr std::array keys{"PAST", "CURRENT", "UPCOMING"};
    // The enumerator's value is the index, so the keys must stay in the order of the enum.
    return almanacBundle().text(keys[std::size_t(section)]);
}

} // namespace

TableData TableData::grouped(const QZEventOccurrenceList &run, const std::optional<QZEventOccurrence> &current)
{
    // With no current occurrence both bounds stay at the beginning, which makes the whole run
    // upcoming.
    auto pastEnd = run.begin();
    auto upcomingBegin = run.begin();
    if (current) {
        // A current occurrence that isn't in the run only marks a date: rows up to and including
        // that date are past, the middle section is empty and no row is tinted.
        pastEnd = std::ranges::find(run, *current);
        if (pastEnd != run.end())
            upcomingBegin = pastEnd + 1;
        else
            pastEnd = upcomingBegin = std::ranges::upper_bound(run, current->date, {}, &QZEventOccurrence::date);
    }

    TableData data;
    const auto addSection = [&rows = data.m_rows](QZOccurrenceDateType section, auto begin, auto end) {
        if (begin != end)
            rows.emplace_back(section);
        rows.insert(rows.end(), begin, end);
    };
    addSection(QZOccurrenceDateType::past, run.begin(), pastEnd);
    addSection(QZOccurrenceDateType::current, pastEnd, upcomingBegin);
    // Must run before the upcoming rows are added, while the current occurrence is still last.
    // After two past rows the list holds five, headers included, so the index is 4.
    if (pastEnd != upcomingBegin)
        data.m_currentRow = int(data.m_rows.size()) - 1;
    addSection(QZOccurrenceDateType::upcoming, upcomingBegin, run.end());
    if (run.empty())
        data.m_rows.emplace_back(almanacBundle().text("NO_EVENTS"));
    return data;
}

TableData TableData::perEvent(const QZEventList &events, const std::optional<QZEventOccurrence> &current)
{
    QZEventList sortedEvents = events;
    std::ranges::stable_sort(sortedEvents, {}, &QZEvent::date);

    TableData data;
    for (const QZEventPtr &event : sortedEvents)
        data.m_rows.emplace_back(QZEventOccurrence::startOf(event));
    // The fallback is needed because a repeating event is listed only at its start, whose date may
    // differ from the current one.
    if (current)
        data.m_currentRow = data.rowMatching(*current, true);
    return data;
}

template<typename Kind>
const Kind *TableData::rowAs(int row) const
{
    return isValidIndex(m_rows, row) ? std::get_if<Kind>(&m_rows[row]) : nullptr;
}

std::optional<QZEventOccurrence> TableData::occurrenceAt(int row) const
{
    const auto *occurrence = rowAs<QZEventOccurrence>(row);
    return occurrence ? std::optional(*occurrence) : std::nullopt;
}

bool TableData::isHeader(int row) const
{
    // Tests the pointer, not the section, so the enumerator with value 0 counts too.
    return rowAs<QZOccurrenceDateType>(row);
}

QString TableData::textOfRow(int row) const
{
    if (const auto *occurrence = rowAs<QZEventOccurrence>(row))
        return occurrence->event->name();
    if (const auto *section = rowAs<QZOccurrenceDateType>(row))
        return sectionName(*section);
    const auto *placeholder = rowAs<QString>(row);
    return placeholder ? *placeholder : QString();
}

std::optional<int> TableData::headerRowOf(int row) const
{
    for (; row >= 0; --row) {
        if (isHeader(row))
            return row;
    }
    return std::nullopt;
}

std::optional<int> TableData::rowMatching(const QZEventOccurrence &occurrence, bool useFallBack) const
{
    std::optional<int> nearestRow;
    double nearestDistance = 0;
    for (int row = 0; row < std::ssize(m_rows); ++row) {
        const auto *listed = rowAs<QZEventOccurrence>(row);
        if (!listed || listed->event != occurrence.event)
            continue;
        if (listed->date == occurrence.date)
            return row;
        const double distance = std::abs(listed->date.secondsSince(occurrence.date));
        // Without the fallback nothing is ever recorded here, and only an exact date match gives a
        // row.
        if (useFallBack && (!nearestRow || distance < nearestDistance)) {
            nearestRow = row;
            nearestDistance = distance;
        }
    }
    return nearestRow;
}

} // namespace qz
