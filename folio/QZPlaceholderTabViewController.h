#pragma once

#include <folio/Export.h>
#include <platform/controls/Controller.h>

namespace qz {

/// The empty page that a Folio shows in place of a tab.
class FOLIO_EXPORT QZPlaceholderTabViewController : public Controller
{
public:
    using Controller::Controller;
};

} // namespace qz
