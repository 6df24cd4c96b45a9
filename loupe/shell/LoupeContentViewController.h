#pragma once

#include <loupe/shell/LentWidgetSlot.h>

namespace qz {

class Controller;

/// The area at the right of the inspector, filled by the current page. It owns no page.
class LoupeContentViewController : public LentWidgetSlot
{
    Q_OBJECT

public:
    using LentWidgetSlot::LentWidgetSlot;

    /// Null while the area is empty.
    Controller *contentViewController() const;
    /// The present page is removed and loses its represented object, even if it is `page` itself. Null shows none.
    void replace(Controller *page);
};

} // namespace qz
