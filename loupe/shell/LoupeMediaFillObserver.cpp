/*
 * Finds an item's media fill along the key path that the item gives, once or on every change.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <platform/KeyPath.h>

namespace qz {

namespace {

std::optional<QString> mediaFillKeyPath(const LoupeItem *item)
{
    return item ? item->keyPath(LoupeItemMediaProperty::mediaFill) : std::nullopt;
}

} // namespace

std::shared_ptr<QZMediaFill> mediaFillOf(const LoupeItem *item)
{
    const auto keyPath = mediaFillKeyPath(item);
    return keyPath ? sharedForKeyPath<QZMediaFill>(item, *keyPath) : nullptr;
}

Observation observeMediaFill(const LoupeItem *item, std::function<void(const std::shared_ptr<QZMediaFill> &)> handler)
{
    const auto keyPath = mediaFillKeyPath(item);
    // Without a key path there is nothing to observe, so the handler gets null once.
    if (!keyPath) {
        handler(nullptr);
        return {};
    }
    // Each call looks the fill up afresh. The bare pointer does not keep the item alive.
    return observeKeyPath(
        item, *keyPath, [item, handler = std::move(handler)] { handler(mediaFillOf(item)); }, InitialCall::yes);
}

} // namespace qz
