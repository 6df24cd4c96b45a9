/*
 * Pairs the figura bundle with a string key for each kind of edit, which gives undo steps their
 * localized names. QZGraphicElement hands such names to recordUndo(), and a step that restores a
 * frame carries its name along, so that undo and redo show the same one.
 */
#pragma once

#include <figura/FiguraBundle.h>

/// The names of the edits of an element and its parts.
namespace qz::undoNames {

constexpr LocalizedText name{figuraBundle, "UNDO_SET_NAME"};
constexpr LocalizedText opacity{figuraBundle, "UNDO_OPACITY"};
constexpr LocalizedText move{figuraBundle, "UNDO_MOVE"};
constexpr LocalizedText resize{figuraBundle, "UNDO_RESIZE"};
constexpr LocalizedText rotate{figuraBundle, "UNDO_ROTATE"};
// setIsAspectRatioLocked() picks between these two by the state before the edit: unlock if the
// lock was set, otherwise lock.
constexpr LocalizedText lockAspectRatio{figuraBundle, "UNDO_LOCK_ASPECT_RATIO"};
constexpr LocalizedText unlockAspectRatio{figuraBundle, "UNDO_UNLOCK_ASPECT_RATIO"};
// Registered by undoSourceBounds(), not by setSourceBounds() itself.
constexpr LocalizedText sourceBounds{figuraBundle, "UNDO_RESIZE_SOURCE_BOUNDS"};
constexpr LocalizedText sourceRotation{figuraBundle, "UNDO_SOURCE_ROTATION"};

constexpr LocalizedText fillType{figuraBundle, "UNDO_CHANGE_FILL"};
constexpr LocalizedText fillColor{figuraBundle, "UNDO_SET_FILL_COLOR"};
constexpr LocalizedText gradientColor{figuraBundle, "UNDO_SET_GRADIENT_COLOR"};
constexpr LocalizedText gradientAngle{figuraBundle, "UNDO_SET_GRADIENT_ANGLE"};
constexpr LocalizedText mediaFill{figuraBundle, "UNDO_SET_MEDIA_FILL"};

constexpr LocalizedText strokeType{figuraBundle, "UNDO_CHANGE_STROKE_TYPE"};
constexpr LocalizedText strokeWidth{figuraBundle, "UNDO_SET_STROKE_WIDTH"};
constexpr LocalizedText strokeColor{figuraBundle, "UNDO_SET_STROKE_COLOR"};

} // namespace qz::undoNames
