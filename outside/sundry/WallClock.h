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

    /// Fires the timer from the event loop, once now() has reached its deadline, has gone back or timeZone() has
    /// changed. The clock is looked at every second or more often, so that a clock set back by more than that is
    /// always noticed.
    virtual void watch(const std::weak_ptr<QZGCDTimer> &timer);
};

} // namespace qz
