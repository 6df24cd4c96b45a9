#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

namespace qz {

class UndoManager;

/// What a property object needs of the media fill that holds it.
class FIGURA_EXPORT QZMediaFillPropertiesParent : public virtual Trackable
{
public:
    /// Null when changes take effect without undo.
    virtual UndoManager *undoManager() const = 0;
    /// True while the host's probe result is being applied.
    virtual bool isSettingMetadata() const = 0;
    virtual void thumbnailPositionDidChange() = 0;
    virtual void invalidateCachedImage(bool reloadingFromDisc = false) = 0;
};

/// One aspect of a media fill. Without an owner it is a plain, observable value holder.
class FIGURA_EXPORT QZMediaFillProperties : public virtual Trackable
{
public:
    QZMediaFillPropertiesParent *owner() const { return m_owner.get(); }
    void setOwner(QZMediaFillPropertiesParent *owner) { m_owner = owner; }

    virtual UndoManager *undoManager() const { return owner() ? owner()->undoManager() : nullptr; }

protected:
    /// False without an owner, and while the owner applies a probe result.
    bool isUserChange() const { return owner() && !owner()->isSettingMetadata(); }

private:
    Weak<QZMediaFillPropertiesParent> m_owner;
};

} // namespace qz
