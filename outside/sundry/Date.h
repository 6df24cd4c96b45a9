#pragma once

#include <outside/sundry/Export.h>

#include <QString>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

namespace qz {

inline constexpr std::int64_t secondsPerHour = 3600;
inline constexpr std::int64_t secondsPerDay = 24 * secondsPerHour;

/// An instant, exact to the nanosecond over many thousands of years. It has no time zone: see LocalCalendar.
struct SUNDRY_EXPORT Date
{
    static constexpr std::int32_t nanosPerSecond = 1'000'000'000;

    std::int64_t seconds = 0; ///< Since the Unix epoch.
    std::int32_t nanos = 0;   ///< Always in [0, nanosPerSecond), before the epoch too.

    /// The ends of an unbounded range: the first instants of the years 1 and 10000, so that every date that a
    /// timestamp message can hold lies within it.
    static constexpr Date distantPast() { return {-62'135'596'800, 0}; }
    static constexpr Date distantFuture() { return {253'402'300'800, 0}; }

    /// What the current WallClock reads.
    static Date now();
    static Date currentDateRoundedToNearestSecond();

    constexpr Date addingSeconds(std::int64_t count) const { return {seconds + count, nanos}; }
    constexpr Date flooredToSecond() const { return {seconds, 0}; }

    /// The neighbouring instants, which turn a closed end of a range into an open one.
    constexpr Date justAfter() const
    {
        return nanos == nanosPerSecond - 1 ? Date{seconds + 1, 0} : Date{seconds, nanos + 1};
    }
    constexpr Date justBefore() const
    {
        return nanos == 0 ? Date{seconds - 1, nanosPerSecond - 1} : Date{seconds, nanos - 1};
    }

    constexpr double secondsSince(Date other) const
    {
        return double(seconds - other.seconds) + double(nanos - other.nanos) / nanosPerSecond;
    }

    /// For logs, in UTC: "2024-03-10 07:30:00 +0000".
    QString description() const;

    constexpr auto operator<=>(const Date &) const = default;
};

/// A closed range of instants.
struct DateInterval
{
    Date start;
    Date end;

    constexpr double duration() const { return end.secondsSince(start); }
    constexpr bool contains(Date date) const { return start <= date && date <= end; }

    /// Intervals that merely touch meet in one instant. A reversed interval meets nothing.
    constexpr std::optional<DateInterval> intersection(const DateInterval &other) const
    {
        const DateInterval common{std::max(start, other.start), std::min(end, other.end)};
        return common.start <= common.end ? std::optional(common) : std::nullopt;
    }

    constexpr bool operator==(const DateInterval &) const = default;
};

} // namespace qz

template<>
struct std::hash<qz::Date>
{
    std::size_t operator()(qz::Date date) const noexcept
    {
        return std::uint64_t(date.seconds) * qz::Date::nanosPerSecond + std::uint64_t(date.nanos);
    }
};
