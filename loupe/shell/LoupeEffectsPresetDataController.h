#pragma once

#include <loupe/shell/LoupeItem.h>
#include <outside/flourish/QZEffectPresetDataObject.h>

namespace qz {

/// The host's source of effect presets.
class LOUPE_EXPORT LoupeEffectsPresetDataController : public QZEffectPresetDataObject
{
public:
    /// The inspector sets the selected image, video or live-video item, and null for a custom item. Any other
    /// selection leaves it as it is.
    virtual LoupeItemPtr observedItem() const = 0;
    virtual void setObservedItem(const LoupeItemPtr &item) = 0;
};

} // namespace qz
