#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/controls/Controller.h>

namespace qz {

/// The page of an item that is not valid: a message and, for a file, a button with which to find it again.
///
/// It does not watch the item. A relink makes the media fill post its notification, on which the inspector replaces
/// the page.
class InspectorInvalidMediaViewController : public Controller
{
    Q_OBJECT

public:
    explicit InspectorInvalidMediaViewController(QWidget *parent = nullptr);

    /// Set it before the page loads.
    LoupeItemPtr inspectorItem() const { return m_item; }
    void setInspectorItem(LoupeItemPtr item) { m_item = std::move(item); }

protected:
    void loadView() override;

private:
    LoupeItemPtr m_item;
};

} // namespace qz
