#pragma once

#include <QTreeView>

namespace qz {

/// A tree that is always fully expanded and whose single selection the user cannot clear. Left and Right are left to
/// the window, which steps the playhead with them.
class LoupeOutlineView : public QTreeView
{
public:
    static constexpr int indentationPerLevel = 5;

    explicit LoupeOutlineView(QWidget *parent = nullptr);

    void reset() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
};

} // namespace qz
