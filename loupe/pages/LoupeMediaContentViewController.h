#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/controls/Controller.h>

namespace qz {

class LoupeAudioDelegate;
class LoupeAudioTabViewController;
class LoupeEffectsPresetDataController;
class LoupeEffectsViewController;
class LoupeInfoViewController;
class LoupeMediaIdDelegate;
class LoupeMediaPreviewViewController;
class LoupeMediaPreviewViewControllerDelegate;
class LoupeMediaPropertiesViewController;
class QZEffectsController;
class QZSegmentedBarViewController;
class QZTransitionController;

/// The page of one kind of media item: its preview beside a bar of tabs.
///
/// | kind       | preview                | tabs                             |
/// |------------|------------------------|----------------------------------|
/// | image      | with scale editor      | Info, Properties, Effects        |
/// | audio      | with transport         | Info, Properties, Audio          |
/// | video      | with both              | Info, Properties, Effects, Audio |
/// | live video | plain                  | Info, Properties, Effects, Audio |
///
/// A tab builds and binds its panels when it is first shown.
class LoupeMediaContentViewController : public Controller
{
    Q_OBJECT

public:
    /// `kind` is anything but custom.
    explicit LoupeMediaContentViewController(LoupeItemContentType kind, QWidget *parent = nullptr);

    /// Reaches the preview and every tab but Effects, which edits the item through the host's effects controller.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    // Each is passed on to the panels that use it, if the page has them.
    void setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate);
    void setIdDelegate(LoupeMediaIdDelegate *delegate);
    void setAudioDelegate(LoupeAudioDelegate *delegate);
    void setEffectsController(const std::shared_ptr<QZEffectsController> &controller);
    void setEffectsPresetDataController(const std::shared_ptr<LoupeEffectsPresetDataController> &controller);
    void setTransitionController(const std::shared_ptr<QZTransitionController> &controller);

    void logicalAudioChannelNameChanged();
    void logicalAudioChannelCountChanged();

    LoupeMediaPreviewViewController *previewViewController() const { return m_preview; }
    QZSegmentedBarViewController *tabBarViewController() const { return m_tabBar; }
    LoupeInfoViewController *infoViewController() const { return m_info; }
    LoupeMediaPropertiesViewController *propertiesViewController() const { return m_properties; }
    /// Null on a page without that tab.
    LoupeEffectsViewController *effectsViewController() const { return m_effects; }
    LoupeAudioTabViewController *audioViewController() const { return m_audio; }

protected:
    void viewDidLoad() override;

private:
    template<typename Tab>
    Tab *addTab(const char *titleKey);
    void setChildViewControllerRepresentedObjects();
    void updateAudioTabBarItemEnabled();

    LoupeMediaPreviewViewController *m_preview;
    QZSegmentedBarViewController *m_tabBar;
    LoupeInfoViewController *m_info;
    LoupeMediaPropertiesViewController *m_properties;
    LoupeEffectsViewController *m_effects = nullptr;
    LoupeAudioTabViewController *m_audio = nullptr;
};

} // namespace qz
