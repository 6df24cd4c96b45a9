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
    void watch(const std::weak_ptr<QZGCDTimer> &timer) override { m_timers.push_back({timer, reading()}); }

    /// Lets time pass as the system's watch sees it, but from one deadline to the next: each timer looks at the clock
    /// first, which may have been set back or moved to another zone since it last did, then at each deadline on the
    /// way, and fires when WallClock::isDue() says so.
    void advanceTo(Date date);

    /// Assigning these is time passing, the clock being set or the zone changing, while the event loop is held up.
    Date time;
    QTimeZone zone{"America/New_York"};

private:
    void lookAtTheClock();

    struct Watched
    {
        std::weak_ptr<QZGCDTimer> timer;
        Reading seen;
    };

    std::vector<Watched> m_timers;
};

} // namespace test
} // namespace qz
