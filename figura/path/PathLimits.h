#pragma once

namespace qz {

/// The most sides or tips that a path's shape takes, read or set, far beyond what the popover offers. Without a limit,
/// a pasted count could make a drag generate billions of points.
inline constexpr int largestShapeCount = 10'000;

} // namespace qz
