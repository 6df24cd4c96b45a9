#pragma once

#include <almanac/scheduler/AlmanacControllerDelegate.h>

#include <QComboBox>

namespace qz {

/// Offers the host's actions.
class ActionPopUp : public QComboBox
{
    Q_OBJECT

public:
    ActionPopUp();

    /// Selects the last entry that stands for the action, or none.
    void setItems(const QList<AlmanacActionPopupMenuItemData> &items, const QZEventAction &selected);

    void showPopup() override;

Q_SIGNALS:
    void willPopUp();
    void actionChosen(const qz::QZEventActionPtr &action);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace qz
