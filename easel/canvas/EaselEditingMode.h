#pragma once

namespace qz {

enum class EaselEditingMode {
    Selecting = 0,   ///< Presses select, move, resize and rotate elements.
    Pen = 1,         ///< Presses add points to a new path.
    EditingPath = 2, ///< The points of the editing element are edited.
    Shape = 3,       ///< A press creates an element and the drag sizes it.
};

} // namespace qz
