#include <outside/sundry/QZGCDTimer.h>
#include <outside/sundry/WallClock.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>

namespace qz {

namespace {

// QTimer counts monotonic time, which knows nothing of a suspend or of the clock being set. Waiting in slices bounds
// how late either can make us.
constexpr double longestWaitInSeconds = 1;

std::atomic<WallClock *> installedClock = nullptr;

void waitFor(const std::weak_ptr<QZGCDTimer> &watched, const WallClock::Reading &seen)
{
    const auto timer = watched.lock();
    if (!timer || !timer->isValid())
        return;

    const auto deadline = timer->deadline();
    const double wait =
        deadline ? std::clamp(deadline->secondsSince(seen.time), 0.0, longestWaitInSeconds) : longestWaitInSeconds;
    QTimer::singleShot(int(std::ceil(wait * 1000)), Qt::PreciseTimer, [watched, seen] {
        const auto timer = watched.lock();
        if (!timer)
            return;
        const WallClock::Reading now = WallClock::current().reading();
        if (WallClock::isDue(*timer, seen, now))
            timer->fire();
        else
            waitFor(watched, now);
    });
}

} // namespace

WallClock::~WallClock()
{
    if (installedClock == this)
        installedClock = nullptr;
}

WallClock &WallClock::current()
{
    // Never destroyed: a host's static objects may still ask the time as they go.
    static auto *const systemClock = new WallClock;
    WallClock *installed = installedClock;
    return installed ? *installed : *systemClock;
}

void WallClock::setCurrent(WallClock *clock)
{
    installedClock = clock;
}

Date WallClock::now() const
{
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const auto whole = floor<seconds>(sinceEpoch);
    return {whole.count(), std::int32_t(duration_cast<nanoseconds>(sinceEpoch - whole).count())};
}

QTimeZone WallClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

bool WallClock::isDue(const QZGCDTimer &timer, const Reading &before, const Reading &after)
{
    const auto deadline = timer.deadline();
    return (deadline && *deadline <= after.time) || after.time < before.time || after.zoneId != before.zoneId;
}

void WallClock::watch(const std::weak_ptr<QZGCDTimer> &timer)
{
    waitFor(timer, reading());
}

} // namespace qz
