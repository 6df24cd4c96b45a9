#pragma once

#include <outside/sundry/Collections.h>
#include <platform/ListChange.h>

#include <optional>

namespace qz {

/// A change to an observable list, worked out before it is announced. The factories answer none for an edit that
/// names no position, or one outside the list.
template<typename List>
struct ListEdit
{
    ListChange change;
    List result;

    static ListEdit setting(const List &entries) { return {{}, entries}; }

    /// `indexes` are positions in the result, one for each entry.
    static std::optional<ListEdit> insertion(const List &list, const List &entries, const QList<int> &indexes)
    {
        auto edit = begin(ListChange::Kind::insertion, list, indexes, list.size() + entries.size());
        if (!edit || edit->change.indexes.size() != entries.size())
            return {};
        insertAtIndexes(edit->result, entries, edit->change.indexes);
        return edit;
    }

    static std::optional<ListEdit> removal(const List &list, const QList<int> &indexes)
    {
        auto edit = begin(ListChange::Kind::removal, list, indexes, list.size());
        if (edit)
            removeAtIndexes(edit->result, indexes);
        return edit;
    }

    /// Stops when either runs out; the change still names every index.
    static std::optional<ListEdit> replacement(const List &list, const List &entries, const QList<int> &indexes)
    {
        auto edit = begin(ListChange::Kind::replacement, list, indexes, list.size());
        for (qsizetype i = 0; edit && i < std::min(entries.size(), edit->change.indexes.size()); ++i)
            edit->result[edit->change.indexes[i]] = entries[i];
        return edit;
    }

private:
    static std::optional<ListEdit> begin(ListChange::Kind kind, const List &list, const QList<int> &indexes,
                                         qsizetype limit)
    {
        const QList<int> ascending = sortedIndexes(indexes);
        if (ascending.isEmpty() || ascending.first() < 0 || ascending.last() >= limit)
            return {};
        return ListEdit{{kind, ascending}, list};
    }
};

} // namespace qz
