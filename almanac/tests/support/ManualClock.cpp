/*
 * Replaces the system clock in tests and drives the watched timers by hand. advanceTo() moves the
 * time to the earliest deadline and lookAtTheClock() fires what is due there, over and over until
 * no deadline up to the goal is left.
 */
#include <almanac/tests/support/ManualClock.h>
#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZGCDTimer.h>

#include <ostream>

namespace qz {

void PrintTo(const Date &date, std::ostream *out)
{
    *out << date.description().toStdString() << " + " << date.nanos << " ns";
}

namespace test {

Date at(const QString &reading)
{
    return LocalCalendar::current().resolve(
        {QDate::fromString(reading.left(10), Qt::ISODate), QTime::fromString(reading.mid(11), Qt::ISODate)});
}

QString reading(Date date)
{
    const LocalTime local = LocalCalendar::current().localTime(date);
    return local.toDateTime().toString(local.time.second() ? "MM-dd HH:mm:ss" : "MM-dd HH:mm");
}

ManualClock::ManualClock()
{
    setCurrent(this);
    time = at("2024-03-04 08:00");
}

void ManualClock::advanceTo(Date date)
{
    for (;;) {
        lookAtTheClock();
        std::optional<Date> first;
        for (const Watched &watched : m_timers) {
            // lock() has a timer to give here, as lookAtTheClock() has just dropped the expired
            // ones and nothing runs in between.
            if (const auto deadline = watched.timer.lock()->deadline(); deadline && (!first || *deadline < *first))
                first = deadline;
        }
        if (!first || *first > date)
            break;
        // A deadline that already lies behind must not turn the clock back.
        time = std::max(time, *first);
    }
    time = date;
    lookAtTheClock();
}

void ManualClock::lookAtTheClock()
{
    // Firing one may schedule others, which see the present time as they are scheduled.
    const Reading now = reading();
    // Goes by index, since fire() may make m_timers grow and so invalidate iterators.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        const auto timer = m_timers[i].timer.lock();
        if (timer && timer->isValid() && isDue(*timer, m_timers[i].seen, now))
            timer->fire();
        else
            m_timers[i].seen = now;
    }
    std::erase_if(m_timers, [](const Watched &watched) {
        const auto timer = watched.timer.lock();
        return !timer || !timer->isValid();
    });
}

} // namespace test
} // namespace qz
