#pragma once

#include <QFlags>

namespace qz {

/// The frame handles that an element lets the canvas show and drag.
enum class QZSelectionHandleType : int {
    none = 0,
    topLeft = 1,
    top = 2,
    topRight = 4,
    right = 8,
    bottomRight = 16,
    bottom = 32,
    bottomLeft = 64,
    left = 128,

    corners = topLeft | topRight | bottomRight | bottomLeft,
    leftRight = left | right,
    topBottom = top | bottom,
    edges = leftRight | topBottom,
    all = corners | edges,
};
Q_DECLARE_FLAGS(QZSelectionHandleTypes, QZSelectionHandleType)
Q_DECLARE_OPERATORS_FOR_FLAGS(QZSelectionHandleTypes)

} // namespace qz
