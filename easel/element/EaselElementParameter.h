#pragma once

#include <QString>

namespace qz {

/// One integer setting that an element offers in the canvas's parameter popover. The canvas writes `value` and hands
/// the parameter back; keeping it within the limits is the popover's job.
struct EaselElementParameter
{
    QString key; ///< What the element recognises the parameter by.
    QString displayName;
    int value = 0;
    int minValue = 0;
    int maxValue = 0;

    friend bool operator==(const EaselElementParameter &, const EaselElementParameter &) = default;
};

} // namespace qz
