/*
 * Defines the kinds of fill, their conversion from raw integers and their display names.
 */
#pragma once

#include <figura/Export.h>
#include <platform/RawValue.h>

#include <QString>

#include <array>

namespace qz {

enum class QZGraphicFillType { none = 0, color = 1, gradient = 2, media = 3 };

constexpr std::optional<QZGraphicFillType> graphicFillTypeFromRawValue(int rawValue)
{
    // The last enumerator is passed as the bound; one added after it must replace it here.
    return enumFromRawValue(rawValue, QZGraphicFillType::media);
}

inline constexpr std::array allGraphicFillTypes{QZGraphicFillType::none, QZGraphicFillType::color,
                                                QZGraphicFillType::gradient, QZGraphicFillType::media};

FIGURA_EXPORT QString localizedName(QZGraphicFillType type);

} // namespace qz
