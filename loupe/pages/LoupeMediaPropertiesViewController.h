#pragma once

#include <folio/QZScrollStackViewController.h>
#include <loupe/shell/LoupeItem.h>

namespace qz {

class LoupeMediaDrawingPropertiesViewController;
class LoupeMediaPlayingPropertiesViewController;
class LoupeMediaPreviewViewControllerDelegate;
class LoupeTransitionsViewController;

/// The Properties tab: those of the drawing, playing and transitions panels that fit the item's content type.
class LoupeMediaPropertiesViewController : public QZScrollStackViewController
{
    Q_OBJECT

public:
    explicit LoupeMediaPropertiesViewController(QWidget *parent = nullptr);
    ~LoupeMediaPropertiesViewController() override;

    /// Each panel is given the object once. Anything but an item leaves the stack as it is.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    void setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate);

    LoupeMediaDrawingPropertiesViewController *mediaDrawingVC() const { return m_mediaDrawingVC.get(); }
    LoupeMediaPlayingPropertiesViewController *mediaPlayingVC() const { return m_mediaPlayingVC.get(); }
    LoupeTransitionsViewController *transitionVC() const { return m_transitionVC.get(); }

protected:
    void viewDidLoad() override;

private:
    QList<Controller *> panelsFor(LoupeItemContentType itemType) const;

    std::unique_ptr<LoupeMediaDrawingPropertiesViewController> m_mediaDrawingVC;
    std::unique_ptr<LoupeMediaPlayingPropertiesViewController> m_mediaPlayingVC;
    std::unique_ptr<LoupeTransitionsViewController> m_transitionVC;
};

} // namespace qz
