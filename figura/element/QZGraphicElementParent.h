#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

namespace qz {

class UndoManager;

/// The host's document, as its elements see it.
class FIGURA_EXPORT QZGraphicElementParent : public virtual Trackable
{
public:
    /// Where every edit of an element or its parts is registered; null for none. Asked again at each edit.
    virtual UndoManager *documentUndoManager() const = 0;
};

} // namespace qz
