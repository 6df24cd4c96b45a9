#pragma once

#include <loupe/shell/LoupeItem.h>
#include <outside/sundry/TransportControlDelegate.h>

class QWidget;

namespace qz {

class Controller;
enum class NativeRotation;
enum class QZScaleAlignment;
enum class QZScaleBehavior;

/// How the previews and the drawing panel reach the host. Times are seconds; widgets are lent and may be null.
class LOUPE_EXPORT LoupeMediaPreviewViewControllerDelegate : public TransportControlDelegate
{
public:
    /// The live picture that fills the preview area.
    virtual QWidget *contentPreviewView() = 0;
    /// Shown beside the title.
    virtual Controller *previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &item) = 0;

    virtual void goToPoint(double seconds) = 0;
    /// Told after the point was written to the media fill.
    virtual void setInPoint(double seconds) = 0;
    virtual void setOutPoint(double seconds) = 0;
    /// The playhead.
    virtual std::optional<double> getCurrentTime() const = 0;

    virtual void setScaleMode(QZScaleBehavior mode, QZScaleAlignment alignment) = 0;
    virtual void setFlipped(bool horizontally, bool vertically) = 0;
    virtual void setNativeRotation(NativeRotation rotation) = 0;
};

} // namespace qz
