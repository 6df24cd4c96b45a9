#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/Weak.h>

namespace qz {

class QZVideoInputDevice;

class LOUPE_EXPORT LoupeThumbnailDelegate : public virtual Trackable
{
public:
    /// Null when the host has none.
    virtual QImage thumbnailForInspectorItem(const LoupeItemPtr &item) = 0;
    /// The playhead, in seconds.
    virtual std::optional<double> getCurrentTime() const = 0;
};

/// How the identity panel reaches the host.
class LOUPE_EXPORT LoupeMediaIdDelegate : public LoupeThumbnailDelegate
{
public:
    /// The devices offered for a live-video item. May enumerate hardware.
    virtual std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() = 0;
    /// Told after a device or format was set on the item's live-video properties.
    virtual void videoInputDeviceChanged() = 0;
};

} // namespace qz
