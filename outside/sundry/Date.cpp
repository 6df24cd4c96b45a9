/*
 * Reads the current WallClock and prints instants in UTC without their nanoseconds.
 */
#include <outside/sundry/Date.h>
#include <outside/sundry/WallClock.h>

#include <QDateTime>

namespace qz {

Date Date::now()
{
    return WallClock::current().now();
}

Date Date::currentDateRoundedToNearestSecond()
{
    const Date date = now();
    // A half rounds up, before the epoch too: -2 s with 500'000'000 ns gives -1 s.
    return date.flooredToSecond().addingSeconds(date.nanos >= nanosPerSecond / 2 ? 1 : 0);
}

QString Date::description() const
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"yyyy-MM-dd HH:mm:ss +0000");
}

} // namespace qz
