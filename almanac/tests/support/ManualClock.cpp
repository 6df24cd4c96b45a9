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
    const auto dropFinished = [this] {
        std::erase_if(m_timers, [](const Watched &watched) {
            const auto timer = watched.timer.lock();
            return !timer || !timer->isValid();
        });
    };

    // Firing one may schedule others, which have seen the present time.
    dropFinished();
    std::vector<std::shared_ptr<QZGCDTimer>> setBack;
    for (const Watched &watched : m_timers) {
        if (time < watched.lookedAt)
            setBack.push_back(watched.timer.lock());
    }
    for (const auto &timer : setBack)
        timer->fire();

    for (;;) {
        dropFinished();
        const auto first =
            std::ranges::min_element(m_timers, {}, [](auto &watched) { return watched.timer.lock()->deadline(); });
        const auto timer = first == m_timers.end() ? nullptr : first->timer.lock();
        if (!timer || timer->deadline() > date)
            break;
        time = std::max(time, timer->deadline());
        timer->fire();
    }
    time = date;
    for (Watched &watched : m_timers)
        watched.lookedAt = time;
}

} // namespace test
} // namespace qz
