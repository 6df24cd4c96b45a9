#pragma once

#include <outside/sundry/Export.h>

#include <QBitArray>
#include <QWidget>

#include <functional>
#include <optional>

namespace qz {

enum class ItemState { on, off };

/// A grid of cells that are lit or unlit, spread evenly over the widget. A press or Space switches a cell, a drag
/// gives the cells it crosses the same state, and the arrow keys move among them.
class SUNDRY_EXPORT MatrixView : public QWidget
{
    Q_OBJECT

public:
    /// Told of each cell that the user changes, once the cell shows its new state.
    using Action = std::function<void(int row, int column, bool isLit)>;

    /// All cells start unlit.
    MatrixView(int rows, int columns, QWidget *parent = nullptr);

    /// The cells that remain after a change of either count keep their state.
    int numberOfRows() const { return m_rows; }
    void setNumberOfRows(int rows);
    int numberOfColumns() const { return m_columns; }
    void setNumberOfColumns(int columns);

    /// A cell outside the grid reads as unlit and cannot be set.
    ItemState itemState(int row, int column) const;
    void setItem(ItemState state, int row, int column);

    void setAction(Action action) { m_action = std::move(action); }

    /// When false, a drag reaches only the cells in a straight or diagonal line with the one that it began on.
    bool allowsNonLinearSelection() const { return m_allowsNonLinearSelection; }
    void setAllowsNonLinearSelection(bool allows) { m_allowsNonLinearSelection = allows; }

    QColor offStateColor() const { return m_offStateColor; }
    void setOffStateColor(const QColor &color);
    /// The colour of unlit cells while the widget is disabled.
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor &color);

    QRect cellRect(int row, int column) const;

Q_SIGNALS:
    /// The keyboard has moved to the cell at `rect`; a scrolling owner brings it into view.
    void currentCellMoved(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    /// Cells are points: x is the column and y the row.
    struct Drag
    {
        QPoint start;
        bool lights;
    };

    bool hasCell(QPoint cell) const;
    QPoint cellAt(QPoint position) const;
    bool isLit(QPoint cell) const { return itemState(cell.y(), cell.x()) == ItemState::on; }
    void changeByUser(QPoint cell, bool lights);
    void resizeGrid(int rows, int columns);

    int m_rows = 0;
    int m_columns = 0;
    QBitArray m_lit;
    Action m_action;
    bool m_allowsNonLinearSelection = true;
    QColor m_offStateColor{Qt::darkGray};
    QColor m_disabledColor{Qt::darkGray};
    QPoint m_current;
    std::optional<Drag> m_drag;
};

} // namespace qz
