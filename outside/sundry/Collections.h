#pragma once

#include <QList>

#include <algorithm>
#include <iterator>

/// Indexed operations on a QList or std::vector.
namespace qz {

template<typename List>
bool isValidIndex(const List &list, qsizetype index)
{
    return index >= 0 && index < std::ssize(list);
}

/// Ascending, each index once.
inline QList<int> sortedIndexes(QList<int> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

/// The entries at the given positions, in the order of the positions. Positions outside the list are skipped.
template<typename List>
List objectsAt(const List &list, const QList<int> &indexes)
{
    List objects;
    objects.reserve(indexes.size());
    for (const int index : indexes) {
        if (isValidIndex(list, index))
            objects.push_back(list[index]);
    }
    return objects;
}

/// Afterwards the objects stand at the ascending `indexes`; a position beyond the end appends.
template<typename List>
void insertAtIndexes(List &list, const List &objects, const QList<int> &indexes)
{
    for (qsizetype i = 0; i < std::min<qsizetype>(std::ssize(objects), indexes.size()); ++i)
        list.insert(list.begin() + std::clamp<qsizetype>(indexes[i], 0, std::ssize(list)), objects[i]);
}

/// Positions outside the list are skipped.
template<typename List>
void removeAtIndexes(List &list, const QList<int> &indexes)
{
    const QList<int> ascending = sortedIndexes(indexes);
    for (auto index = ascending.crbegin(); index != ascending.crend(); ++index) {
        if (isValidIndex(list, *index))
            list.erase(list.begin() + *index);
    }
}

} // namespace qz
