/*
 * Copies a tree of items into nodes and serves it to Qt's views as a one-column model. Both ways
 * of loading build fresh nodes first, swap them in between beginResetModel and endResetModel, and
 * link them just before the reset ends. Model indexes and m_nodes hold plain node addresses, so a
 * node vector may change only inside a reset.
 */
#include <loupe/outline/LoupeOutlineModel.h>

#include <utility>

namespace qz {

namespace {

template<typename Node>
void collectItems(const Node &node, LoupeItems &items)
{
    items.append(node.item);
    for (const Node &child : node.children)
        collectItems(child, items);
}

} // namespace

LoupeOutlineModel::LoupeOutlineModel(Sorter sorter, QObject *parent)
    : QAbstractItemModel(parent)
    , m_sorter(std::move(sorter))
{}

void LoupeOutlineModel::setItems(const LoupeItems &items)
{
    // Reading comes before the reset, so the sorter still runs against a consistent model. After
    // the swap `rows` holds the old nodes and frees them only on return, once the reset is over.
    std::vector<Node> rows = snapshot(items);
    beginResetModel();
    m_root.children.swap(rows);
    finishReset();
}

LoupeItems LoupeOutlineModel::reloadItems(const LoupeItems &items)
{
    QSet<const LoupeItem *> stale;
    for (const LoupeItemPtr &item : items)
        stale.insert(item.get());

    LoupeItems read;
    bool isResetting = false;
    reloadBelow(m_root, stale, read, isResetting);
    if (isResetting)
        finishReset();
    return read;
}

// Descends until it meets a stale item, then reads that whole subtree afresh, so stale items
// further down need no visit of their own.
void LoupeOutlineModel::reloadBelow(Node &node, const QSet<const LoupeItem *> &stale, LoupeItems &read,
                                    bool &isResetting)
{
    for (Node &child : node.children) {
        if (!stale.contains(child.item.get())) {
            reloadBelow(child, stale, read, isResetting);
            continue;
        }
        // Equality covers items and children but not parent or row, so unlinked new rows compare
        // equal to linked old ones if nothing moved.
        if (std::vector<Node> rows = snapshotChildren(child.item); rows != child.children) {
            // The first difference alone opens the reset, since finishReset closes it just once.
            // The lookup is emptied because the assignment below destroys nodes it points to.
            if (!std::exchange(isResetting, true)) {
                beginResetModel();
                m_nodes.clear();
            }
            child.children = std::move(rows);
        }
        collectItems(child, read);
    }
}

std::vector<LoupeOutlineModel::Node> LoupeOutlineModel::snapshot(const LoupeItems &items) const
{
    std::vector<Node> nodes;
    nodes.reserve(items.size());
    for (const LoupeItemPtr &item : items) {
        if (item)
            nodes.push_back({item, snapshotChildren(item)});
    }
    return nodes;
}

// Recurses through snapshot until an item has no children, so the item tree must be free of
// cycles. The sorter is not asked about empty lists.
std::vector<LoupeOutlineModel::Node> LoupeOutlineModel::snapshotChildren(const LoupeItemPtr &item) const
{
    const LoupeItems children = item->childItems();
    return children.isEmpty() ? std::vector<Node>() : snapshot(m_sorter(children, item));
}

void LoupeOutlineModel::finishReset()
{
    // Linking waits until all vectors have their final place, as it stores addresses of their
    // elements. It must precede endResetModel, on which views ask for rows again.
    m_nodes.clear();
    link(m_root);
    endResetModel();
}

void LoupeOutlineModel::link(Node &node)
{
    int row = 0;
    for (Node &child : node.children) {
        child.parent = &node;
        child.row = row++;
        // An item that the host lists twice is found by its first row.
        if (const Node *&first = m_nodes[child.item.get()]; !first)
            first = &child;
        link(child);
    }
}

// An invalid index stands for the root, whose item is null.
const LoupeOutlineModel::Node &LoupeOutlineModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? *static_cast<const Node *>(index.constInternalPointer()) : m_root;
}

LoupeItemPtr LoupeOutlineModel::itemAt(const QModelIndex &index) const
{
    return nodeAt(index).item;
}

QModelIndex LoupeOutlineModel::indexOf(const LoupeItem *item) const
{
    const Node *node = m_nodes.value(item);
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QModelIndex LoupeOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    const std::vector<Node> &rows = nodeAt(parent).children;
    if (column != 0 || row < 0 || row >= std::ssize(rows))
        return {};
    return createIndex(row, 0, &rows[row]);
}

QModelIndex LoupeOutlineModel::parent(const QModelIndex &index) const
{
    // The root has no parent, and top-level rows have the root, which is never exposed; both give
    // an invalid index.
    const Node *node = nodeAt(index).parent;
    return node && node != &m_root ? createIndex(node->row, 0, node) : QModelIndex();
}

int LoupeOutlineModel::rowCount(const QModelIndex &parent) const
{
    return int(nodeAt(parent).children.size());
}

int LoupeOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LoupeOutlineModel::data(const QModelIndex &index, int role) const
{
    const LoupeItemPtr &item = nodeAt(index).item;
    if (role != Qt::DisplayRole || !item || !item->keyPath(LoupeItemMediaProperty::name))
        return {};
    return item->name();
}

Qt::ItemFlags LoupeOutlineModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Spares the view a persistent index for each leaf when it expands everything.
    flags.setFlag(Qt::ItemNeverHasChildren, index.isValid() && nodeAt(index).children.empty());
    return flags;
}

} // namespace qz
