/*
 * Defines shared colour constants in sets by appearance and by tool, each a single object across
 * all source files that include it. Channels run from 0 to 1, with a fourth for opacity that is 1
 * when left out. Entries that reuse another colour copy it during start-up, so the set copied from
 * has to stand above the one that copies.
 */
#pragma once

#include <QColor>

/// The named colours of the canvas's chrome.
namespace qz::EaselColor {

namespace Light {
inline const QColor background = QColor::fromRgbF(0.7725f, 0.8038f, 0.8353f);
inline const QColor pasteboard = QColor::fromRgbF(0.5846f, 0.6211f, 0.6579f);
// The background at half opacity: laid over the pasteboard, its red comes out as (0.7725 + 0.5846)
// / 2, about 0.679.
inline const QColor overlay = QColor::fromRgbF(0.7725f, 0.8038f, 0.8353f, 0.5f);
inline const QColor selectionBorder = QColor::fromRgbF(0.498f, 0.7255f, 0.9882f);
inline const QColor marqueeFill = QColor::fromRgbF(1, 1, 1, 0.2f);
inline const QColor marqueeStroke = Qt::white;
inline const QColor documentShadow = QColor::fromRgbF(0, 0, 0, 0.3f);
} // namespace Light

namespace Dark {
inline const QColor background = Qt::black;
inline const QColor pasteboard = Light::pasteboard;
// Lets a fifth of what lies beneath show through.
inline const QColor overlay = QColor::fromRgbF(0, 0, 0, 0.8f);
inline const QColor selectionBorder = Light::selectionBorder;
inline const QColor marqueeFill = Light::marqueeFill;
inline const QColor marqueeStroke = Light::marqueeStroke;
inline const QColor documentShadow = Light::documentShadow;
} // namespace Dark

namespace ControlPoint {
inline const QColor blueFill = QColor::fromRgbF(0.3529f, 0.5137f, 0.6902f);
inline const QColor orangeFill = QColor::fromRgbF(0.7451f, 0.4745f, 0.2353f);
inline const QColor stroke = Qt::black;
} // namespace ControlPoint

namespace PenTool {
inline const QColor stroke = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
inline const QColor fill = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
} // namespace PenTool

namespace CornerPinning {
inline const QColor fill = QColor::fromRgbF(1, 0, 1, 0.6f);
inline const QColor stroke = QColor::fromRgbF(1, 1, 1, 0.8f);
inline const QColor controlPointFill = QColor::fromRgbF(1, 1, 1, 0.8f);
inline const QColor controlPointStroke = QColor::fromRgbF(0, 0, 0, 0.8f);
} // namespace CornerPinning

} // namespace qz::EaselColor
