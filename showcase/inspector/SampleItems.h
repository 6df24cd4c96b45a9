#pragma once

#include <loupe/shell/LoupeItem.h>

namespace qz {
class UndoManager;
} // namespace qz

namespace qz::showcase {

/// A short show in groups, with an item of every kind and one whose file is missing.
LoupeItems makeSampleItems(UndoManager &undoManager);

} // namespace qz::showcase
