#pragma once

#include <loupe/shell/LoupeItem.h>
#include <loupe/shell/LoupeMediaPreviewViewControllerDelegate.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

namespace qz {

class Field;
class LentWidgetSlot;

/// The left part of a media page: the item's name as an editable title with the host's accessory beside it, a 16:9
/// area for the host's live preview, and a strip under that for subclasses to fill.
///
/// The host's widgets are held only while the panel is on screen.
///
/// Internal to the inspector: its content pages make and own every preview panel, and a host reaches one only through
/// the LoupeMediaPreviewViewControllerDelegate that it implements, so the panel stays free to change.
class LoupeMediaPreviewViewController : public Controller
{
    Q_OBJECT

public:
    explicit LoupeMediaPreviewViewController(QWidget *parent = nullptr);
    ~LoupeMediaPreviewViewController() override;

    LoupeMediaPreviewViewControllerDelegate *delegate() const { return m_delegate; }
    /// Overrides call the base first.
    virtual void setDelegate(LoupeMediaPreviewViewControllerDelegate *delegate);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    /// Null when the represented object is no item.
    LoupeItemPtr item() const { return represented<LoupeItem>(); }

    Field *titleField() const { return m_titleField; }
    QWidget *previewContainer() const;
    /// Directly under the preview and as wide. It has no layout; once given one, it is as tall as that asks.
    QWidget *previewLowerAccessoryView() const { return m_lowerAccessoryView; }
    /// Kept for as long as the items are of one content type, and given each as its represented object.
    Controller *previewAccessoryViewController() const { return m_accessory; }

protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;

    /// After and before each change of the represented object, which need not be an item. Overrides call the base
    /// first. Neither is called before loadView(), and being given an item loads the view.
    virtual void setupRepresentedObject();
    virtual void teardownRepresentedObject();

private:
    void addPreviewView();
    void addAccessoryView();
    void fetchAccessory();

    Weak<LoupeMediaPreviewViewControllerDelegate> m_delegate;
    Weak<Controller> m_accessory;
    Field *m_titleField;
    LentWidgetSlot *m_accessoryContainer;
    LentWidgetSlot *m_previewContainer;
    QWidget *m_lowerAccessoryView;
    Observation m_titleBinding;
};

} // namespace qz
