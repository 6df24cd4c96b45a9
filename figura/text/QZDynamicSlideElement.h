#pragma once

#include <figura/text/QZDynamicProperty.h>

namespace qz {

/// An element whose content the host keeps up to date while it is shown.
class FIGURA_EXPORT QZDynamicSlideElement : public virtual Trackable
{
public:
    virtual QZDynamicPropertyList dynamicProperties() const = 0;
    virtual void setDynamicProperties(const QZDynamicPropertyList &properties) = 0;

    virtual void prepareDynamicElement() = 0;
    virtual void updateDynamicElement() = 0;
    virtual void stopLiveUpdates() = 0;
};

} // namespace qz
