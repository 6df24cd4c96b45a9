#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QUrl>

namespace qz {

class UndoManager;

/// What a media fill needs of whoever holds it: a graphic fill's media data, or an object of the host.
///
/// The parent owns the fill and introduces itself with QZMediaFill::setOwner(). The fill refers to it weakly and keeps
/// neither answer.
class FIGURA_EXPORT QZMediaFillParent : public virtual Trackable
{
public:
    /// Asked at every change of the fill or its property objects. Null when they take effect without undo.
    virtual UndoManager *undoManager() const = 0;
    /// The folder against which addresses are kept relative. Empty keeps them absolute. Asked when the fill is written
    /// or told to update its address, and for as long as a stored relative path waits to be resolved.
    virtual QUrl documentRelativeBaseURL() const = 0;
};

} // namespace qz
