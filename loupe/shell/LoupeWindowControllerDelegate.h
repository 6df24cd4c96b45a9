#pragma once

#include <loupe/shell/LoupeViewControllerDelegate.h>

namespace qz {

class LoupeWindowController;
class UndoManager;

/// The host's side of a LoupeWindowController and of the view controller inside it.
class LOUPE_EXPORT LoupeWindowControllerDelegate : public LoupeViewControllerDelegate
{
public:
    /// Where the window's Undo and Redo go; may be null.
    virtual UndoManager *undoManager() = 0;
    /// Told when the window closes or is hidden, before the inspector lets go of its delegate.
    virtual void inspectorWindowControllerWillClose(LoupeWindowController &controller) = 0;
};

} // namespace qz
