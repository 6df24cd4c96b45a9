#pragma once

#include <loupe/shell/LoupeItem.h>
#include <outside/flourish/QZObservedEffectsReceiving.h>

namespace qz {

class Controller;

// An item whose content type is image, video, live video or custom must derive from the matching class, or selecting
// it does nothing. An audio item is a plain LoupeItem.

class LOUPE_EXPORT LoupeImageItem : public LoupeItem, public QZObservedEffectsReceiving
{
};

class LOUPE_EXPORT LoupeVideoItem : public LoupeItem, public QZObservedEffectsReceiving
{
};

class LOUPE_EXPORT LoupeLiveVideoItem : public LoupeItem, public QZObservedEffectsReceiving
{
};

/// An item that brings its own page, which is shown even when the item is not valid.
class LOUPE_EXPORT LoupeCustomItem : public LoupeItem
{
public:
    /// Asked on every selection. The page is only lent: the inspector never deletes it.
    virtual Controller *viewController() = 0;
};

} // namespace qz
