#pragma once

#include <QRectF>

namespace qz {

/// Where the media's rectangle `source` goes when the frame of an element turned by `rotation` changes.
///
/// Media that is square to the element, to the nearest degree of `relativeRotation`, stretches with the frame. At any
/// other angle it keeps its proportions and follows the frame's width.
QRectF carriedSource(const QRectF &source, const QRectF &from, const QRectF &to, double rotation,
                     double relativeRotation);

/// `size` with a new width and the height that keeps its proportions, but at least one point high. A width that is
/// not finite comes back as it is, so that the frame made of it is refused.
QSizeF proportionalSize(const QSizeF &size, double width);

} // namespace qz
