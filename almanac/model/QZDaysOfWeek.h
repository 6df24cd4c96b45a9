#pragma once

#include <almanac/Export.h>
#include <outside/wireform/Forward.h>

#include <QDate>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qz {

/// The weekdays on which an event repeats, one bit each from Sunday up. Empty for an event that does not repeat.
struct QZDaysOfWeek
{
    std::uint8_t rawValue = 0;

    static const QZDaysOfWeek sunday, monday, tuesday, wednesday, thursday, friday, saturday;
    static const QZDaysOfWeek weekDays, weekendDays, allDays, noDays;
    /// Sunday first, in every locale.
    static const std::array<QZDaysOfWeek, 7> eachDayArray;

    /// 1 is Sunday and 7 is Saturday; any other number is no day.
    ALMANAC_EXPORT static std::optional<QZDaysOfWeek> fromWeekdayComponent(int weekday);

    /// Throws ProtobufSerializableError for a repeated or unknown day.
    ALMANAC_EXPORT static QZDaysOfWeek fromProtoData(const std::vector<wire::Calendar_Event_DayOfWeek> &days);
    ALMANAC_EXPORT std::vector<wire::Calendar_Event_DayOfWeek> protoData() const;

    constexpr bool contains(QZDaysOfWeek days) const { return (*this & days) == days; }
    ALMANAC_EXPORT bool containsWeekdayOf(QDate day) const;

    /// Each day moved on by `shift` days, round the week.
    ALMANAC_EXPORT QZDaysOfWeek rotated(int shift) const;

    constexpr QZDaysOfWeek operator|(QZDaysOfWeek other) const { return {std::uint8_t(rawValue | other.rawValue)}; }
    constexpr QZDaysOfWeek operator&(QZDaysOfWeek other) const { return {std::uint8_t(rawValue & other.rawValue)}; }
    constexpr QZDaysOfWeek operator^(QZDaysOfWeek other) const { return {std::uint8_t(rawValue ^ other.rawValue)}; }
    constexpr QZDaysOfWeek operator-(QZDaysOfWeek other) const { return {std::uint8_t(rawValue & ~other.rawValue)}; }
    constexpr QZDaysOfWeek &operator|=(QZDaysOfWeek other) { return *this = *this | other; }
    constexpr bool operator==(const QZDaysOfWeek &) const = default;
};

inline constexpr QZDaysOfWeek QZDaysOfWeek::sunday{0x01};
inline constexpr QZDaysOfWeek QZDaysOfWeek::monday{0x02};
inline constexpr QZDaysOfWeek QZDaysOfWeek::tuesday{0x04};
inline constexpr QZDaysOfWeek QZDaysOfWeek::wednesday{0x08};
inline constexpr QZDaysOfWeek QZDaysOfWeek::thursday{0x10};
inline constexpr QZDaysOfWeek QZDaysOfWeek::friday{0x20};
inline constexpr QZDaysOfWeek QZDaysOfWeek::saturday{0x40};
inline constexpr QZDaysOfWeek QZDaysOfWeek::weekDays = monday | tuesday | wednesday | thursday | friday;
inline constexpr QZDaysOfWeek QZDaysOfWeek::weekendDays = sunday | saturday;
inline constexpr QZDaysOfWeek QZDaysOfWeek::allDays = weekDays | weekendDays;
inline constexpr QZDaysOfWeek QZDaysOfWeek::noDays{};
inline constexpr std::array<QZDaysOfWeek, 7> QZDaysOfWeek::eachDayArray{sunday,   monday, tuesday, wednesday,
                                                                        thursday, friday, saturday};

} // namespace qz
