#pragma once

/// The names of the images in Figura's bundle: one icon for each QZScaleBehavior.
namespace qz::FiguraImageName {

inline constexpr char scaleToFit[] = "scaleToFit";
inline constexpr char scaleToFill[] = "scaleToFill";
inline constexpr char scaleToCustom[] = "scaleToCustom";
inline constexpr char stretchToFill[] = "stretchToFill";

} // namespace qz::FiguraImageName
