#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/Observation.h>

#include <functional>

namespace qz {

class QZMediaFill;

/// The fill at the item's media-fill key path; null when there is no item, no such key path or no fill.
std::shared_ptr<QZMediaFill> mediaFillOf(const LoupeItem *item);

/// Calls `handler` with the item's fill at once, and again whenever the item announces a replacement. The fill may
/// be null, and so may the item.
Observation observeMediaFill(const LoupeItem *item, std::function<void(const std::shared_ptr<QZMediaFill> &)> handler);

} // namespace qz
