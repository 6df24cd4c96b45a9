/*
 * Hands a one-shot block to the wall clock, to be fired later.
 */
#include <outside/sundry/QZGCDTimer.h>
#include <outside/sundry/WallClock.h>

#include <utility>

namespace qz {

QZGCDTimer::QZGCDTimer(std::optional<Date> deadline, std::function<void()> block)
    : m_deadline(deadline)
    , m_block(std::move(block))
{}

std::shared_ptr<QZGCDTimer> QZGCDTimer::schedule(std::optional<Date> deadline, std::function<void()> block)
{
    std::shared_ptr<QZGCDTimer> timer(new QZGCDTimer(deadline, std::move(block)));
    WallClock::current().watch(timer);
    return timer;
}

void QZGCDTimer::fire()
{
    // The block is taken out first, so a second fire() does nothing, and the block may call
    // invalidate() without destroying itself.
    if (const auto block = std::exchange(m_block, nullptr))
        block();
}

} // namespace qz
