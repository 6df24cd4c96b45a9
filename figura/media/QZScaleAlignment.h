/*
 * Defines the nine anchors, a list of them and their conversions; the enum's order is part of the
 * contract, since names are computed from it.
 */
#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QString>

#include <array>
#include <optional>

namespace qz {

/// An anchor for the host to use; the canvas always centres a fitted picture.
enum class QZScaleAlignment {
    // Row by row from the top, three to a row. displayName() divides by 3, so bottomLeft, 6, falls
    // in row 2, column 0; inserting or reordering values would give wrong names.
    topLeft,
    topCenter,
    topRight,
    middleLeft,
    middleCenter,
    middleRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
};

inline constexpr std::array allScaleAlignments{
    QZScaleAlignment::topLeft,    QZScaleAlignment::topCenter,    QZScaleAlignment::topRight,
    QZScaleAlignment::middleLeft, QZScaleAlignment::middleCenter, QZScaleAlignment::middleRight,
    QZScaleAlignment::bottomLeft, QZScaleAlignment::bottomCenter, QZScaleAlignment::bottomRight};

FIGURA_EXPORT std::optional<QZScaleAlignment> scaleAlignmentFromRawValue(int rawValue);
FIGURA_EXPORT QString displayName(QZScaleAlignment alignment);

FIGURA_EXPORT wire::Media_ScaleAlignment protoData(QZScaleAlignment alignment);
FIGURA_EXPORT QZScaleAlignment fromProtoData(wire::Media_ScaleAlignment value);

} // namespace qz
