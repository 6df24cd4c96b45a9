/*
 * Builds selection edits on the two virtual accessors: the list is read as a copy, edited and
 * written back whole, while clearing just writes an empty one.
 */
#include <easel/canvas/EaselViewSelectionController.h>

#include <QSet>

namespace qz {

void EaselViewSelectionController::addSelectionIndexes(const QList<int> &indexes)
{
    QList<int> selection = selectedIndexes();
    // Only for lookup; the list itself keeps the order of selection: {4, 1} plus {1, 7} gives {4,
    // 1, 7}.
    const QSet<int> selectedBefore(selection.cbegin(), selection.cend());
    for (int index : indexes) {
        if (!selectedBefore.contains(index))
            selection.append(index);
    }
    setSelectedIndexes(selection);
}

void EaselViewSelectionController::removeSelectionIndexes(const QList<int> &indexes)
{
    for (int index : indexes) {
        // Read anew for each index, so every removal starts from what the last write left. An
        // index that is not selected causes no write.
        if (QList<int> selection = selectedIndexes(); selection.removeOne(index))
            setSelectedIndexes(selection);
    }
}

void EaselViewSelectionController::removeAllSelectionIndexes()
{
    setSelectedIndexes({});
}

} // namespace qz
