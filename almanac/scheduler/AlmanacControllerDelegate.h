#pragma once

#include <almanac/model/QZEventAction.h>
#include <platform/Weak.h>

#include <QList>
#include <QString>

namespace qz {

/// One entry of the pop-up in which an event's action is chosen.
struct AlmanacActionPopupMenuItemData
{
    QString title = {};
    QZEventActionType actionType = QZEventActionType::none;
    std::optional<QUuid> actionUUID = {};
    unsigned indentLevel = 0;
    bool isEnabled = true;
    bool isSeparator = false;

    static AlmanacActionPopupMenuItemData separator() { return {.isSeparator = true}; }
};

/// The host's side of the scheduler. The controller holds it weakly, and calls it on the main thread.
class ALMANAC_EXPORT AlmanacControllerDelegate : public virtual Trackable
{
public:
    /// In menu order. Asked each time the pop-up is filled, and again before it opens.
    virtual QList<AlmanacActionPopupMenuItemData> actionPopupMenuItems() const = 0;

    /// An occurrence has fallen due, or the user is testing its action. The host may edit the calendar from here.
    /// The action is the event's own: copy it before changing it.
    virtual void triggerAction(const QZEventActionPtr &action) = 0;
};

} // namespace qz
