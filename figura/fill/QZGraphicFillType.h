#pragma once

#include <figura/Export.h>

#include <QString>

#include <array>

namespace qz {

enum class QZGraphicFillType { none = 0, color = 1, gradient = 2, media = 3 };

inline constexpr std::array allGraphicFillTypes{QZGraphicFillType::none, QZGraphicFillType::color,
                                                QZGraphicFillType::gradient, QZGraphicFillType::media};

FIGURA_EXPORT QString localizedName(QZGraphicFillType type);

} // namespace qz
