#pragma once

#include <loupe/shell/LoupeItem.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

#include <functional>

namespace qz {

/// A snapshot of the item tree in display order. It owns what it shows, so the host may change or drop children long
/// before it asks for a reload.
class LoupeOutlineModel : public QAbstractItemModel
{
public:
    /// Puts a parent's children into display order.
    using Sorter = std::function<LoupeItems(const LoupeItems &children, const LoupeItemPtr &parent)>;

    LoupeOutlineModel(Sorter sorter, QObject *parent);

    void setItems(const LoupeItems &items);
    /// Reads the descendants of `items` again, and resets the model only if some row has moved. Returns the items of
    /// all rows that were read.
    LoupeItems reloadItems(const LoupeItems &items);

    LoupeItemPtr itemAt(const QModelIndex &index) const;
    /// Invalid for an item that has no row.
    QModelIndex indexOf(const LoupeItem *item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node
    {
        LoupeItemPtr item;
        std::vector<Node> children;
        Node *parent = nullptr;
        int row = 0;

        bool operator==(const Node &other) const { return item == other.item && children == other.children; }
    };

    std::vector<Node> snapshot(const LoupeItems &items) const;
    std::vector<Node> snapshotChildren(const LoupeItemPtr &item) const;
    void reloadBelow(Node &node, const QSet<const LoupeItem *> &stale, LoupeItems &read, bool &isResetting);
    void finishReset();
    void link(Node &node);
    const Node &nodeAt(const QModelIndex &index) const;

    Sorter m_sorter;
    Node m_root;
    QHash<const LoupeItem *, const Node *> m_nodes;
};

} // namespace qz
