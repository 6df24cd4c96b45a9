/*
 * Gathers the localized names that the canvas's undo steps carry, each looked up in the easel
 * bundle by its own key. As inline constants they can be included in several sources without
 * clashing.
 */
#pragma once

#include <easel/EaselBundle.h>

namespace qz::canvasUndoNames {

inline constexpr LocalizedText moveElement{easelBundle, "UNDO_MOVE_ELEMENT", "Move"};
inline constexpr LocalizedText resizeElement{easelBundle, "UNDO_RESIZE_ELEMENT", "Resize"};
inline constexpr LocalizedText rotateElement{easelBundle, "UNDO_ROTATE_ELEMENT", "Rotate"};
inline constexpr LocalizedText createElement{easelBundle, "UNDO_CREATE_ELEMENT", "Create Shape"};
inline constexpr LocalizedText removeElement{easelBundle, "UNDO_REMOVE_ELEMENT", "Remove Shape"};
inline constexpr LocalizedText addPath{easelBundle, "UNDO_ADD_PATH", "Add Path"};
inline constexpr LocalizedText moveGuideline{easelBundle, "UNDO_MOVE_GUIDELINE", "Move Guideline"};
// Unlike the others, this name gives its key alone.
inline constexpr LocalizedText insertGuideline{easelBundle, "UNDO_INSERT_GUIDELINE"};

} // namespace qz::canvasUndoNames
