#pragma once

class QSettings;

namespace qz {

class EaselViewController;

/// The keys under which a canvas keeps its display options in the host's store.
namespace EaselUserDefaults {

inline constexpr char TemplateGuideColor[] = "CanvasTemplateGuideColor";
inline constexpr char TemplateGuideShow[] = "CanvasTemplateGuideShow";
inline constexpr char LastUserZoomLevel[] = "CanvasLastUserZoomLevel";
inline constexpr char ZoomToFit[] = "CanvasZoomToFit";
inline constexpr char LastUserScrollPointX[] = "CanvasLastUserScrollPointX";
inline constexpr char LastUserScrollPointY[] = "CanvasLastUserScrollPointY";
inline constexpr char DynamicGuideColor[] = "CanvasDynamicGuideColor";
inline constexpr char DynamicGuideSpacingEnable[] = "CanvasDynamicGuideSpacingEnable";
inline constexpr char DynamicGuideSizingEnable[] = "CanvasDynamicGuideSizingEnable";
inline constexpr char DynamicGuideCenterEnable[] = "CanvasDynamicGuideCenterEnable";
inline constexpr char DynamicGuideEdgeEnable[] = "CanvasDynamicGuideEdgeEnable";
inline constexpr char RulersAreVisible[] = "CanvasRulersAreVisible";
inline constexpr char IsShowingGrid[] = "CanvasIsShowingGrid";
inline constexpr char GridColor[] = "CanvasGridColor";
inline constexpr char MajorGridSpacing[] = "CanvasMajorGridSpacing";
/// Stores hold the key with this spelling.
inline constexpr char MinorGridDivsions[] = "CanvasMinorGridDivsions";

/// Gives the keys that the store lacks their defaults, then assigns every option of the canvas from it. A value that
/// is no Boolean or finite number reads as false or 0; an unreadable colour leaves its option alone.
void load(QSettings &store, EaselViewController &canvas);

} // namespace EaselUserDefaults
} // namespace qz
