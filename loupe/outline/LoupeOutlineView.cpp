#include <loupe/outline/LoupeOutlineView.h>

#include <QKeyEvent>
#include <QPainter>

namespace qz {

namespace {

constexpr double unfocusedSelectionOpacity = 0.55;

} // namespace

LoupeOutlineView::LoupeOutlineView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setFrameShape(NoFrame);
    setIndentation(indentationPerLevel);
    // No branches are drawn, so the top level needs no room for them.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void LoupeOutlineView::reset()
{
    QTreeView::reset();
    expandAll();
}

void LoupeOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        event->ignore();
    else // Past QTreeView, whose only keys are those that expand and collapse.
        QAbstractItemView::keyPressEvent(event);
}

// The style would draw branches, and a selection that stops at the indentation.
void LoupeOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    cell.rect = visualRect(index);
    if (selectionModel()->isSelected(index)) {
        QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
        if (!hasFocus())
            highlight.setAlphaF(unfocusedSelectionOpacity);
        painter->fillRect(0, cell.rect.top(), viewport()->width(), cell.rect.height(), highlight);
    }
    itemDelegate()->paint(painter, cell, index);
}

QItemSelectionModel::SelectionFlags LoupeOutlineView::selectionCommand(const QModelIndex &index,
                                                                       const QEvent *event) const
{
    // Without the event, no modifier can turn the command into a deselection.
    if (!index.isValid() || (event && event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, nullptr);
}

} // namespace qz
