#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QIcon>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

namespace qz {

/// How a picture is fitted into its element.
enum class QZScaleBehavior { scaleToFit = 0, scaleToFill = 1, customScale = 2, stretchToFill = 3 };

/// In menu order.
inline constexpr std::array allScaleBehaviors{QZScaleBehavior::scaleToFit, QZScaleBehavior::scaleToFill,
                                              QZScaleBehavior::stretchToFill, QZScaleBehavior::customScale};

FIGURA_EXPORT std::optional<QZScaleBehavior> scaleBehaviorFromRawValue(int rawValue);
FIGURA_EXPORT QString displayName(QZScaleBehavior behavior);
FIGURA_EXPORT QIcon displayIcon(QZScaleBehavior behavior);

/// Where content of `size` goes. Custom scale and stretch answer `container` as it is.
FIGURA_EXPORT QRectF scaledRect(QZScaleBehavior behavior, const QSizeF &size, const QRectF &container);
/// Only the size of `rect` counts.
FIGURA_EXPORT QRectF scaledRect(QZScaleBehavior behavior, const QRectF &rect, const QRectF &container);
/// Content without width or height becomes a rectangle of no size at the container's centre.
FIGURA_EXPORT QRectF centerAndScaleToFit(const QSizeF &size, const QRectF &container);
FIGURA_EXPORT QRectF centerAndScaleToFill(const QSizeF &size, const QRectF &container);

FIGURA_EXPORT wire::Media_ScaleBehavior protoData(QZScaleBehavior behavior);
FIGURA_EXPORT QZScaleBehavior fromProtoData(wire::Media_ScaleBehavior value);

} // namespace qz
