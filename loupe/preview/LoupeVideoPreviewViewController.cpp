/*
 * Extends the playback preview for video with a scale overlay on the preview container and with
 * points shown as time codes. Each change of fill is passed on to the overlay, and a new frame
 * rate refreshes both fields, because the same seconds then read as a different time code.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <loupe/preview/LoupeVideoPreviewViewController.h>
#include <outside/sundry/QZTimeTransformer.h>
#include <platform/KeyPath.h>

namespace qz {

LoupeVideoPreviewViewController::LoupeVideoPreviewViewController(QWidget *parent)
    : LoupePlaybackPreviewViewController(parent)
    , m_customScaleView(new LoupeCustomScaleOverlay(previewContainer()))
{}

void LoupeVideoPreviewViewController::setupMediaFillBindings()
{
    LoupePlaybackPreviewViewController::setupMediaFillBindings();
    m_customScaleView->setMediaFill(mediaFill());
    m_frameRateObservation =
        observeKeyPath(mediaFill().get(), QStringLiteral("videoProperties.frameRate"), [this] { refreshFields(); });
}

void LoupeVideoPreviewViewController::teardownMediaFillBindings()
{
    LoupePlaybackPreviewViewController::teardownMediaFillBindings();
    m_frameRateObservation.reset();
}

// Null without a fill or without video properties; the fields then show the placeholder and typed
// text is ignored.
std::unique_ptr<Formatter> LoupeVideoPreviewViewController::pointFormatter() const
{
    const auto video = mediaFill() ? mediaFill()->videoProperties() : nullptr;
    return video ? std::make_unique<TimeCodeFormatter>(video->frameRate()) : nullptr;
}

} // namespace qz
