#pragma once

#include <figura/media/QZVideoInputDevice.h>

#include <QImage>

namespace qz::showcase {

/// The live sources that stand in for capture hardware. New objects at each call, since a fill keeps the one it is
/// given.
std::vector<std::shared_ptr<QZVideoInputDevice>> testPatternSources();

/// What one of those sources shows after `seconds`, in the shape of its format. Null without a source or format.
QImage testPattern(const QZVideoInputDevice *source, double seconds);

} // namespace qz::showcase
