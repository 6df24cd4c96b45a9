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

/// `lookedAt` is what the clock read when it was last looked at.
void waitFor(const std::weak_ptr<QZGCDTimer> &watched, const QByteArray &zoneId, Date lookedAt)
{
    const auto timer = watched.lock();
    if (!timer || !timer->isValid())
        return;

    const double wait = std::clamp(timer->deadline().secondsSince(lookedAt), 0.0, longestWaitInSeconds);
    QTimer::singleShot(int(std::ceil(wait * 1000)), Qt::PreciseTimer, [watched, zoneId, lookedAt] {
        const auto timer = watched.lock();
        const Date now = Date::now();
        if (timer && (timer->deadline() <= now || now < lookedAt || WallClock::current().timeZone().id() != zoneId))
            timer->fire();
        else
            waitFor(watched, zoneId, now);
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

void WallClock::watch(const std::weak_ptr<QZGCDTimer> &timer)
{
    waitFor(timer, timeZone().id(), now());
}

} // namespace qz
