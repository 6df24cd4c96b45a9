#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QUrl>

namespace qz {

class UndoManager;

/// What a media fill needs of whoever holds it: a graphic fill's media data, or an object of the host.
class FIGURA_EXPORT QZMediaFillParent : public virtual Trackable
{
public:
    /// Null when changes take effect without undo.
    virtual UndoManager *undoManager() const = 0;
    /// The folder against which addresses are kept relative. Empty keeps them absolute.
    virtual QUrl documentRelativeBaseURL() const = 0;
};

} // namespace qz
