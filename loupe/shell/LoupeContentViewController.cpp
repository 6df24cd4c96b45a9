/*
 * Swaps the page in the slot: the old one is taken out before it loses its represented object, and
 * the new one is loaded before it goes in.
 */
#include <loupe/shell/LoupeContentViewController.h>
#include <platform/controls/Controller.h>

namespace qz {

Controller *LoupeContentViewController::contentViewController() const
{
    return qobject_cast<Controller *>(widget());
}

void LoupeContentViewController::replace(Controller *page)
{
    if (Controller *present = contentViewController()) {
        setWidget(nullptr);
        present->setRepresentedObject(nullptr);
    }
    if (page)
        page->ensureLoaded();
    setWidget(page);
}

} // namespace qz
