/*
 * Runs every change of item in one order: the old item's bindings go, the object is replaced, and
 * the new item is configured and bound. Within that, an observation follows the item's fill and
 * passes each one to setMediaFill(), which calls the teardown hook, swaps the pointer, calls the
 * setup hook and then emits the signal.
 */
#include <loupe/panels/LoupeMediaPropertyViewController.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <loupe/shell/LoupeMediaPreviewViewControllerDelegate.h>

namespace qz {

LoupeMediaPropertyViewController::LoupeMediaPropertyViewController(QWidget *parent)
    : Controller(parent)
{}

LoupeMediaPropertyViewController::~LoupeMediaPropertyViewController() = default;

void LoupeMediaPropertyViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Null for an object of another type as well as for no object. Either way the old item is
    // still torn down.
    const auto newItem = std::dynamic_pointer_cast<LoupeItem>(object);
    if (newItem)
        ensureLoaded();
    // Has to precede the replacement, because teardown overrides may still use the old item().
    if (item())
        teardownBindings();
    Controller::setRepresentedObject(std::move(object));
    if (!newItem)
        return;
    configureView(newItem->contentType());
    setupNextKeyViews();
    setupBindings();
}

void LoupeMediaPropertyViewController::setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate)
{
    m_previewDelegate = delegate;
}

void LoupeMediaPropertyViewController::configureView(LoupeItemContentType) {}

void LoupeMediaPropertyViewController::setupBindings()
{
    const LoupeItemPtr shown = item();
    Observation observation = observeMediaFill(shown.get(), [this](const std::shared_ptr<QZMediaFill> &mediaFill) {
        if (m_mediaFill)
            setMediaFill(nullptr);
        setMediaFill(mediaFill);
    });
    // Binding the fill may have told the host, and the host may have selected another item.
    if (item() == shown)
        m_mediaFillObservation = std::move(observation);
}

void LoupeMediaPropertyViewController::teardownBindings()
{
    // Stopped first, so that the observer can't bring a fill back after it is set to null.
    m_mediaFillObservation.reset();
    setMediaFill(nullptr);
}

void LoupeMediaPropertyViewController::setMediaFill(const std::shared_ptr<QZMediaFill> &mediaFill)
{
    teardownMediaFillBindings();
    m_mediaFill = mediaFill;
    setupMediaFillBindings();
    Q_EMIT mediaFillChanged();
}

} // namespace qz
