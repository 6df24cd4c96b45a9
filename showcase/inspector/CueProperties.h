#pragma once

#include <loupe/shell/LoupeItem.h>

#include <QIcon>

namespace qz::showcase {

class Cue;

/// Null for an item that presents no cue, and for no item.
Cue *cueOf(const LoupeItemPtr &item);

/// Where an item of this type keeps the property; none leaves its row out of the inspector.
std::optional<QString> cueKeyPath(LoupeItemContentType type, LoupeItemMediaProperty property);
std::vector<LoupeItemOption> cueOptions(LoupeItemMediaProperty property);

/// Null for the types that have a picture of their own.
QIcon defaultThumbnailIcon(LoupeItemContentType type);
QImage defaultThumbnailFor(LoupeItemContentType type);

} // namespace qz::showcase
