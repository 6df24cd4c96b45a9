/*
 * Keeps the image names as compile-time character arrays, so that tables such as the cursor list
 * can hold pointers to them as constants.
 */
#pragma once

/// The names of the images in Easel's bundle.
namespace qz::EaselImageName {

namespace Cursor {
// The cursor code looks these up as text, so a name that yields no image size still compiles and
// shows a system cursor instead.
inline constexpr char scaleUpDown[] = "CanvasScaleUpDown";
inline constexpr char scaleLeftRight[] = "CanvasScaleLeftRight";
inline constexpr char scaleDiagRight[] = "CanvasScaleDiagRight";
inline constexpr char scaleDiagLeft[] = "CanvasScaleDiagLeft";
inline constexpr char rotateTopLeft[] = "CanvasRotateTopLeft";
inline constexpr char rotateTop[] = "CanvasRotateTop";
inline constexpr char rotateTopRight[] = "CanvasRotateTopRight";
inline constexpr char rotateRight[] = "CanvasRotateRight";
inline constexpr char rotateBottomRight[] = "CanvasRotateBottomRight";
inline constexpr char rotateBottom[] = "CanvasRotateBottom";
inline constexpr char rotateBottomLeft[] = "CanvasRotateBottomLeft";
inline constexpr char rotateLeft[] = "CanvasRotateLeft";
inline constexpr char penTool[] = "CanvasPenTool";
// The hot spot lies 7 left of the middle on the top edge: at x = 9 for an image 32 wide.
inline constexpr char penToolClose[] = "CanvasPenToolClose";
} // namespace Cursor

inline constexpr char gridButtonIcon[] = "GridButtonIconTemplate";
inline constexpr char rulerButtonIcon[] = "RulerButtonIconTemplate";
inline constexpr char magnificationIcon[] = "MagnificationIconTemplate";

} // namespace qz::EaselImageName
