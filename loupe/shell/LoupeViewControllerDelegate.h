#pragma once

#include <loupe/shell/LoupeAudioOutput.h>
#include <loupe/shell/LoupeItem.h>
#include <platform/Weak.h>

#include <QColor>

class QWidget;

namespace qz {

class Controller;
class LoupeEffectsPresetDataController;
class QZEffectsController;
class QZMediaFill;
class QZTransitionController;
class QZVideoInputDevice;
enum class NativeRotation;
enum class QZScaleAlignment;
enum class QZScaleBehavior;

/// The host's side of a LoupeViewController. Every call arrives on the main thread, and times are seconds.
///
/// Widgets are lent: the inspector parents them while it shows them, hands them back without a parent, and never
/// deletes them. The host may delete one at any time.
class LOUPE_EXPORT LoupeViewControllerDelegate : public virtual Trackable
{
public:
    /// The live picture that fills the preview area; null leaves it empty. A native window would cover the custom
    /// scale rectangle, so paint frames into a plain widget.
    virtual QWidget *contentPreviewView() = 0;
    /// Told after each selection has been shown (null for none), and again when a live-video item's device is bound
    /// or changed.
    virtual void inspectorItemSelected(const LoupeItemPtr &item) = 0;
    /// The item's thumbnail; null falls back to its default one.
    virtual QImage image(const LoupeItemPtr &item) = 0;
    /// The bar at the start of the item's row; none hides it.
    virtual std::optional<QColor> barColor(const LoupeItemPtr &item) = 0;
    /// Told just before a custom item's page is placed.
    virtual void willShowCustomViewController(Controller *page) = 0;
    /// Shown beside the title, and kept for as long as the selected items are of `type`; may be null.
    virtual Controller *previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &item) = 0;
    /// The same `children`, in display order.
    virtual LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &parent) = 0;

    virtual void goToStart(double offset) = 0;
    virtual void goToEnd(double offset) = 0;
    virtual void skipBackward(double offset) = 0;
    virtual void skipForward(double offset) = 0;
    virtual void rewind() = 0;
    virtual void fastForward() = 0;
    /// Also sent by the inspector window's Left and Right keys.
    virtual void stepBackward() = 0;
    virtual void stepForward() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    /// Told while the user moves the play-rate slider.
    virtual void playRateChanged(double rate) = 0;
    virtual void goToPoint(double seconds) = 0;
    /// Told after the point was written to the media fill.
    virtual void setInPoint(double seconds) = 0;
    virtual void setOutPoint(double seconds) = 0;

    virtual void setScaleMode(QZScaleBehavior mode, QZScaleAlignment alignment) = 0;
    virtual void setFlipped(bool horizontally, bool vertically) = 0;
    virtual void setNativeRotation(NativeRotation rotation) = 0;

    /// In the column order of the routing matrix.
    virtual LoupeAudioOutputs availableAudioOutputs() = 0;
    /// Told after the channel settings or the routing of `mediaFill` were edited.
    virtual void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill) = 0;
    virtual std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() = 0;

    /// Read each time the delegate is set, and only then. Each may be null.
    virtual std::shared_ptr<QZEffectsController> effectsController() = 0;
    virtual std::shared_ptr<LoupeEffectsPresetDataController> effectsPresetDataController() = 0;
    virtual std::shared_ptr<QZTransitionController> transitionController() = 0;
};

} // namespace qz
