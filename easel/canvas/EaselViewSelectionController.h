#pragma once

#include <easel/Export.h>
#include <platform/Weak.h>

#include <QList>

namespace qz {

/// Keeps the selection for the canvas. A host that changes it itself brackets the change with the canvas controller's
/// selectedIndexesWillChange() and selectedIndexesDidChange().
class EASEL_EXPORT EaselViewSelectionController : public virtual Trackable
{
public:
    ~EaselViewSelectionController() override { expireWeakReferences(); }

    /// Indexes into the data source's elements, in the order of selection. Those outside the list are passed over.
    virtual QList<int> selectedIndexes() const = 0;
    /// Called when a press, a marquee, a tool or a reload selects. The canvas does its own redrawing then.
    virtual void setSelectedIndexes(const QList<int> &indexes) = 0;

    /// Appends those that were not selected before the call, in one write.
    void addSelectionIndexes(const QList<int> &indexes);
    /// Removes the first occurrence of each, with one write for each removal.
    void removeSelectionIndexes(const QList<int> &indexes);
    void removeAllSelectionIndexes();
};

} // namespace qz
