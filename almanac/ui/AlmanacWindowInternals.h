#pragma once

#include <almanac/ui/AlmanacWindowController.h>

namespace qz {

/// The calendar window's contents, which hosts do not reach: the library's own code and its tests come to them here.
class AlmanacWindowInternals
{
public:
    /// Made on first use.
    static AlmanacViewController *calendarViewController(AlmanacWindowController &window)
    {
        return window.calendarViewController();
    }
};

} // namespace qz
