#pragma once

#include <outside/sundry/Date.h>

#include <functional>
#include <memory>
#include <optional>

namespace qz {

/// A one-shot timer set to an instant of the wall clock. It fires from the event loop, and stops when its last owner
/// lets go. Only a change of time zone or a clock that is set back makes it fire early, so that its owner can work the
/// deadline out again.
class SUNDRY_EXPORT QZGCDTimer
{
public:
    /// A deadline in the past fires as soon as possible. Without a deadline the timer waits only for the clock to be
    /// set back or the zone to change.
    [[nodiscard]] static std::shared_ptr<QZGCDTimer> schedule(std::optional<Date> deadline,
                                                              std::function<void()> block);

    std::optional<Date> deadline() const { return m_deadline; }
    bool isValid() const { return bool(m_block); }

    /// The block does not run afterwards.
    void invalidate() { m_block = nullptr; }

    /// For the WallClock: runs the block, unless it has run or was invalidated.
    void fire();

private:
    QZGCDTimer(std::optional<Date> deadline, std::function<void()> block);

    std::optional<Date> m_deadline;
    std::function<void()> m_block;
};

} // namespace qz
