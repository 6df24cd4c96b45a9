#pragma once

#include <figura/text/QZDynamicProperty.h>

namespace qz {

/// An element whose content the host keeps up to date while it is shown. The library calls none of this: the host
/// does, from its own playback.
class FIGURA_EXPORT QZDynamicSlideElement : public virtual Trackable
{
public:
    /// The list is copied; the bindings in it are shared, and hold their objects weakly.
    virtual QZDynamicPropertyList dynamicProperties() const = 0;
    virtual void setDynamicProperties(const QZDynamicPropertyList &properties) = 0;

    /// Before the element is shown.
    virtual void prepareDynamicElement() = 0;
    /// Whenever its content is to follow the bound values.
    virtual void updateDynamicElement() = 0;
    /// When it is no longer shown.
    virtual void stopLiveUpdates() = 0;
};

} // namespace qz
