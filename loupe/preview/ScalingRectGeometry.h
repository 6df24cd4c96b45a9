#pragma once

#include <QRectF>

#include <vector>

namespace qz {

class QZElementHandle;

/// The geometry of the custom scaling rectangle, with y growing downward.
namespace scalingRect {

/// The handles of `rect` in hit-test order: the corners, then those edges that have room for one.
std::vector<QZElementHandle> handles(const QRectF &rect);

/// `original` after `handle` was dragged by `displacement`. A drag across the opposite edge mirrors the rectangle, and
/// no dragged side gets shorter than one point.
QRectF resizedBoundsMoving(const QRectF &original, const QZElementHandle &handle, QPointF displacement,
                           bool preservingAspect, bool preservingCenter);

/// `rect` cut down to `limits`, keeping at least one point each way inside them.
QRectF validateResizeBounds(const QRectF &rect, const QRectF &limits);

/// `rect` pushed back inside `limits` at its own size. Where it is too large, the left and top edges are tested first.
QRectF validateMoveBounds(const QRectF &rect, const QRectF &limits);

} // namespace scalingRect
} // namespace qz
