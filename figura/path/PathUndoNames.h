/*
 * Names the undo steps of a path, each as a bundle key with an English text. QZGraphicPath hands
 * closePath, reversePath and changeShape to the undo manager when it registers or names such a
 * step.
 */
#pragma once

#include <figura/FiguraBundle.h>

namespace qz::pathUndoNames {

inline constexpr LocalizedText closePath{figuraBundle, "UNDO_CLOSE_PATH", "Close Path"};
inline constexpr LocalizedText addPoint{figuraBundle, "UNDO_ADD_POINT", "Add Point"};
inline constexpr LocalizedText removePoint{figuraBundle, "UNDO_REMOVE_POINT", "Remove Point"};
inline constexpr LocalizedText reversePath{figuraBundle, "UNDO_REVERSE_PATH", "Reverse Path"};
inline constexpr LocalizedText togglePoint{figuraBundle, "UNDO_TOGGLE_POINT", "Toggle Point"};
inline constexpr LocalizedText moveShape{figuraBundle, "UNDO_MOVE_SHAPE", "Move Shape"};
inline constexpr LocalizedText changeShape{figuraBundle, "UNDO_CHANGE_SHAPE", "Change Shape"};

} // namespace qz::pathUndoNames
