#pragma once

#include <outside/sundry/Export.h>

#include <QColor>
#include <QImage>

#include <optional>

namespace qz {

/// A copy of `image` with `color` laid over whatever is opaque. `nonAlphaValueLoss`, from 0 to 1, is the share of the
/// colour's own opacity that takes effect. `alphaFillColor` goes behind whatever is transparent.
SUNDRY_EXPORT QImage tinted(const QImage &image, const QColor &color, double nonAlphaValueLoss,
                            const std::optional<QColor> &alphaFillColor = std::nullopt);

} // namespace qz
