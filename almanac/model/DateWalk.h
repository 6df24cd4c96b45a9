#pragma once

#include <almanac/Export.h>
#include <almanac/model/QZDaysOfWeek.h>
#include <outside/sundry/LocalCalendar.h>

#include <stdexcept>
#include <vector>

namespace qz {

/// Why a date walk could not start.
class ALMANAC_EXPORT AlmanacError : public std::runtime_error
{
public:
    enum class Code { invalidDateRange, failedToAlignDate };

    explicit AlmanacError(Code code);

    Code code() const { return m_code; }
    bool operator==(const AlmanacError &other) const { return m_code == other.m_code; }

private:
    Code m_code;
};

enum class SearchDirection { forward, backward };

struct DateWalkResult
{
    std::vector<Date> dates;    ///< In the order of the walk.
    bool moreRemaining = false; ///< The limit ended the walk while it was still inside the range.
};

/// Returns true for a date that is to be *dropped*.
using DateFilter = std::function<bool(Date)>;

/// Walks a range day by day, giving the instant on each day at which the wall clock shows the time of `alignedToDate`.
///
/// The walk starts on the day of the range's near end (the day after, when aligned to midnight) and stops with the
/// first date on or past its far end. So there may be one date beyond each end, which is for the filter to drop.
/// Dropped dates do not count against `maxResults`, and days outside `onDays` are passed over unseen.
///
/// Throws AlmanacError for a range that is unbounded and has no limit, or that starts outside the calendar.
ALMANAC_EXPORT DateWalkResult days(const LocalCalendar &calendar, const DateInterval &inRange,
                                   SearchDirection direction, Date alignedToDate,
                                   std::optional<std::size_t> maxResults = std::nullopt,
                                   const DateFilter &filteringResults = {},
                                   QZDaysOfWeek onDays = QZDaysOfWeek::allDays);

/// As days(), for a range that the caller has bounded by other means: an end at the distant past or future is an
/// instant like any other, and is walked to.
ALMANAC_EXPORT DateWalkResult boundedDays(const LocalCalendar &calendar, const DateInterval &inRange,
                                          SearchDirection direction, Date alignedToDate,
                                          std::optional<std::size_t> maxResults, const DateFilter &filteringResults,
                                          QZDaysOfWeek onDays);

} // namespace qz
