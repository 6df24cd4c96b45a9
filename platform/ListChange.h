#pragma once

#include <QList>
#include <QMetaType>

namespace qz {

/// The argument of the two signals that an observable list emits, once before and once after each change.
struct ListChange
{
    enum class Kind { setting, insertion, removal, replacement };

    Kind kind = Kind::setting;
    /// Ascending: the positions after an insertion, before a removal. Empty when the whole list is set.
    QList<int> indexes;

    bool operator==(const ListChange &) const = default;
};

} // namespace qz

Q_DECLARE_METATYPE(qz::ListChange)
