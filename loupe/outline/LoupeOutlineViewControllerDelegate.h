#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/Weak.h>

#include <QColor>

namespace qz {

/// Supplies the outline's rows and hears of its selection.
class LOUPE_EXPORT LoupeOutlineViewControllerDelegate : public virtual Trackable
{
public:
    /// The top-level rows, in display order.
    virtual LoupeItems items() const = 0;
    /// Told whenever another item, or none, is selected.
    virtual void itemSelected(const LoupeItemPtr &item) = 0;
    /// Null falls back to the item's default thumbnail.
    virtual QImage image(const LoupeItemPtr &item) = 0;
    /// None hides the bar.
    virtual std::optional<QColor> barColor(const LoupeItemPtr &item) = 0;
    /// Asked once for each parent on a reload; the rows are those returned.
    virtual LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &parent) = 0;
};

} // namespace qz
