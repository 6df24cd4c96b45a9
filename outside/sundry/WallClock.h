#pragma once

#include <outside/sundry/Date.h>

#include <QTimeZone>

#include <memory>

namespace qz {

class QZGCDTimer;

/// The time, the time zone and the means to wait for an instant. This class answers with the system's; a subclass can
/// be installed in its place, so that months pass in a moment.
class SUNDRY_EXPORT WallClock
{
public:
    WallClock() = default;
    virtual ~WallClock();
    Q_DISABLE_COPY_MOVE(WallClock)

    static WallClock &current();
    /// The clock is not owned. Null, or its destruction, brings the system's clock back.
    static void setCurrent(WallClock *clock);

    virtual Date now() const;
    virtual QTimeZone timeZone() const;

    /// What a watch sees when it looks at the clock.
    struct Reading
    {
        Date time;
        QByteArray zoneId;
    };
    Reading reading() const { return {now(), timeZone().id()}; }

    /// Whether a watch that last saw `before` and now sees `after` fires the timer: its deadline has come, the clock
    /// has gone back, or the zone has changed. Otherwise it looks again later.
    static bool isDue(const QZGCDTimer &timer, const Reading &before, const Reading &after);

    /// Fires the timer from the event loop, once isDue() holds. A set-back is seen when it is larger than the time that
    /// passed between the two looks at the clock around it: a little over a second while the event loop runs freely,
    /// longer while it is held up. One that goes unseen leaves the timer to fire when the clock reaches its deadline.
    virtual void watch(const std::weak_ptr<QZGCDTimer> &timer);
};

} // namespace qz
