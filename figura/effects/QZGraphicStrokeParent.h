#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

namespace qz {

class UndoManager;

/// The owner of a QZGraphicStroke.
class FIGURA_EXPORT QZGraphicStrokeParent : public virtual Trackable
{
public:
    virtual UndoManager *undoManager() const = 0;
};

} // namespace qz
