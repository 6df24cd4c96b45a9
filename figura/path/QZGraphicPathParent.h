#pragma once

#include <easel/element/EaselElement.h>
#include <figura/Export.h>

namespace qz {

class UndoManager;

/// The element that owns a QZGraphicPath. The path reads and writes its bounds() and reads its rotation(); the
/// element calls QZGraphicPath::updateShapeForBoundsChange() after every change of its frame.
class FIGURA_EXPORT QZGraphicPathParent : public virtual EaselElement
{
public:
    /// Null for no undo.
    virtual UndoManager *undoManager() const = 0;
};

} // namespace qz
