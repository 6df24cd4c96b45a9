#pragma once

#include <outside/sundry/WallClock.h>

#include <iosfwd>
#include <vector>

namespace qz {

void PrintTo(const Date &date, std::ostream *out);

namespace test {

/// An instant from a reading in the current zone: "2024-03-04 09:00", seconds optional. That day is a Monday.
Date at(const QString &reading);

/// The reading of an instant as "03-04 09:00", with the seconds unless they are zero.
QString reading(Date date);

/// The current clock for as long as it lives, in New York, where 2024 skips 02:00 on 03-10 and repeats 01:00 on 11-03.
class ManualClock : public WallClock
{
public:
    ManualClock();

    Date now() const override { return time; }
    QTimeZone timeZone() const override { return zone; }
    void watch(const std::weak_ptr<QZGCDTimer> &timer) override { m_timers.push_back({timer, time}); }

    /// Lets time pass, stopping at each deadline to fire its timer. First, as the system's clock does, it fires the
    /// timers that have seen a later time than the present one: the clock has been set back.
    void advanceTo(Date date);

    /// Assigning this is time passing, or the clock being set, while the event loop is held up.
    Date time;
    QTimeZone zone{"America/New_York"};

private:
    struct Watched
    {
        std::weak_ptr<QZGCDTimer> timer;
        Date lookedAt;
    };

    std::vector<Watched> m_timers;
};

} // namespace test
} // namespace qz
