/*
 * Passes the image item's fill, and each later replacement, to the overlay that edits its custom
 * bounds, for as long as the item is represented.
 */
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <loupe/preview/LoupeImagePreviewViewController.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <loupe/shell/LoupeMediaItems.h>

namespace qz {

LoupeImagePreviewViewController::LoupeImagePreviewViewController(QWidget *parent)
    : LoupeMediaPreviewViewController(parent)
    , m_customScaleView(new LoupeCustomScaleOverlay(previewContainer()))
{}

void LoupeImagePreviewViewController::setupRepresentedObject()
{
    LoupeMediaPreviewViewController::setupRepresentedObject();
    m_mediaFillObservation = observeMediaFill(represented<LoupeImageItem>().get(), [this](const auto &mediaFill) {
        m_customScaleView->setMediaFill(mediaFill);
    });
}

void LoupeImagePreviewViewController::teardownRepresentedObject()
{
    LoupeMediaPreviewViewController::teardownRepresentedObject();
    // The observation ends before the overlay is emptied. In the other order, a change of fill in
    // between could hand the overlay a fill again.
    m_mediaFillObservation.reset();
    m_customScaleView->setMediaFill(nullptr);
}

} // namespace qz
