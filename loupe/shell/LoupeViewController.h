#pragma once

#include <loupe/outline/LoupeOutlineViewControllerDelegate.h>
#include <loupe/shell/LoupeAudioDelegate.h>
#include <loupe/shell/LoupeMediaIdDelegate.h>
#include <loupe/shell/LoupeMediaPreviewViewControllerDelegate.h>
#include <loupe/shell/LoupeViewControllerDelegate.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

#include <map>

namespace qz {

class LoupeContentViewController;
class LoupeMediaContentViewController;
class LoupeOutlineViewController;
class QZAutoLayoutSplitView;
class QZObservedEffectsReceiving;
struct Notification;

/// The inspector: an outline of the host's items beside the page of the selected one. LoupeWindowController shows
/// one; a host may also embed its own.
///
/// It stands between the panels and the host. Without a delegate, the panels' questions get empty answers and their
/// requests are dropped. No selection is reported until the view has loaded.
class LOUPE_EXPORT LoupeViewController : public Controller,
                                         public LoupeOutlineViewControllerDelegate,
                                         public LoupeMediaPreviewViewControllerDelegate,
                                         public LoupeMediaIdDelegate,
                                         public LoupeAudioDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(
        bool isTransportEnabled READ isTransportEnabled WRITE setTransportEnabled NOTIFY isTransportEnabledChanged)
    Q_PROPERTY(double timeElapsed READ timeElapsed WRITE setTimeElapsed NOTIFY timeElapsedChanged)
    Q_PROPERTY(double timeRemaining READ timeRemaining WRITE setTimeRemaining NOTIFY timeRemainingChanged)

public:
    explicit LoupeViewController(QWidget *parent = nullptr);
    ~LoupeViewController() override;

    LoupeViewControllerDelegate *delegate() const { return m_delegate; }
    /// Takes the three controllers below from the delegate. A delegate also undoes prepareForClose(): the outline is
    /// read again, and a delegate that is new is told of the selection.
    void setDelegate(LoupeViewControllerDelegate *delegate);

    std::shared_ptr<QZEffectsController> effectsController() const { return m_effectsController; }
    void setEffectsController(std::shared_ptr<QZEffectsController> controller);
    std::shared_ptr<LoupeEffectsPresetDataController> effectsPresetDataController() const { return m_presetController; }
    void setEffectsPresetDataController(std::shared_ptr<LoupeEffectsPresetDataController> controller);
    std::shared_ptr<QZTransitionController> transitionController() const { return m_transitionController; }
    void setTransitionController(std::shared_ptr<QZTransitionController> controller);

    /// The top-level items. The selected item stays selected while it is among them or their descendants; otherwise
    /// the first is selected.
    LoupeItems items() const override { return m_items; }
    void setItems(const LoupeItems &items);
    void addItems(const LoupeItems &items);
    void removeAllItems();

    LoupeItemPtr selectedInspectorItem() const;
    /// Works like a click on the item's row; does nothing for an item that has none.
    void setSelectedInspectorItem(const LoupeItemPtr &item);

    /// The state of the host's player, which the host keeps up to date. Times are seconds.
    bool isPlaying() const override { return m_isPlaying; }
    void setPlaying(bool playing);
    bool isTransportEnabled() const override { return m_isTransportEnabled; }
    void setTransportEnabled(bool enabled);
    double timeElapsed() const { return m_timeElapsed; }
    void setTimeElapsed(double seconds);
    double timeRemaining() const { return m_timeRemaining; }
    void setTimeRemaining(double seconds);

    /// For the host to call when its audio outputs were renamed, or added to or removed.
    void logicalAudioChannelNameChanged();
    void logicalAudioChannelCountChanged();

    /// Cuts the outline and the pages off from this controller. The delegate, the items and the page stay.
    void prepareForClose();

    LoupeOutlineViewController *outlineViewController() const { return m_outline; }
    /// The page that is shown, or null.
    Controller *currentPage() const;

    /// Shows the item's page and then tells the delegate. An item that does not derive from the class that its content
    /// type calls for is ignored.
    void itemSelected(const LoupeItemPtr &item) override;

    // What the panels ask of the host, passed on unchanged.
    QImage image(const LoupeItemPtr &item) override;
    std::optional<QColor> barColor(const LoupeItemPtr &item) override;
    LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &parent) override;
    QWidget *contentPreviewView() override;
    Controller *previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &item) override;
    void goToStart(double offset) override;
    void goToEnd(double offset) override;
    void skipBackward(double offset) override;
    void skipForward(double offset) override;
    void rewind() override;
    void fastForward() override;
    void stepBackward() override;
    void stepForward() override;
    void play() override;
    void pause() override;
    void goToPoint(double seconds) override;
    void setInPoint(double seconds) override;
    void setOutPoint(double seconds) override;
    void setScaleMode(QZScaleBehavior mode, QZScaleAlignment alignment) override;
    void setFlipped(bool horizontally, bool vertically) override;
    void setNativeRotation(NativeRotation rotation) override;
    std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() override;
    LoupeAudioOutputs availableAudioOutputs() override;
    void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill) override;

    QImage thumbnailForInspectorItem(const LoupeItemPtr &item) override { return image(item); }
    std::optional<double> getCurrentTime() const override { return m_timeElapsed; }
    /// Tells the delegate of the selected item again.
    void videoInputDeviceChanged() override;
    QMetaObject::Connection onTransportStateChanged(QObject *context, std::function<void()> handler) override;

Q_SIGNALS:
    void isPlayingChanged();
    void isTransportEnabledChanged();
    /// Follows either of the two above.
    void transportStateChanged();
    void timeElapsedChanged();
    void timeRemainingChanged();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    template<typename Result, typename... Parameters, typename... Arguments>
    Result relay(Result (LoupeViewControllerDelegate::*operation)(Parameters...), Arguments &&...arguments);

    bool showPageOf(const LoupeItemPtr &item);
    void showMediaPage(const LoupeItemPtr &item, QZObservedEffectsReceiving *effectsReceiver);
    void showInvalidMediaPage(const LoupeItemPtr &item);
    void place(Controller *page);
    LoupeMediaContentViewController &mediaPage(LoupeItemContentType kind);
    void setPageDelegates(LoupeMediaContentViewController &page, LoupeItemContentType kind, LoupeViewController *self);
    void pointEffectsAt(const LoupeItemPtr &item, QZObservedEffectsReceiving *effectsReceiver);
    void refreshInspectorView(const Notification &notification);
    void playRateDidChange(const Notification &notification);

    Weak<LoupeViewControllerDelegate> m_delegate;
    std::shared_ptr<QZEffectsController> m_effectsController;
    std::shared_ptr<LoupeEffectsPresetDataController> m_presetController;
    std::shared_ptr<QZTransitionController> m_transitionController;
    LoupeItems m_items;

    LoupeOutlineViewController *m_outline;
    LoupeContentViewController *m_content;
    QZAutoLayoutSplitView *m_splitView = nullptr;
    std::map<LoupeItemContentType, std::unique_ptr<LoupeMediaContentViewController>> m_mediaPages;
    std::unique_ptr<Controller> m_invalidMediaPage;
    std::optional<LoupeItemPtr> m_nextSelection;
    bool m_isShowingPage = false;

    bool m_isPlaying = false;
    bool m_isTransportEnabled = false;
    double m_timeElapsed = 0;
    double m_timeRemaining = 0;
    Observations m_notifications;
};

} // namespace qz
