/*
 * Keeps the lit state of a grid in one row-by-row bit array, paints it, and turns mouse and
 * keyboard input into changes. Pixel positions become cells through cellAt(), and cells become
 * pixels through cellRect(); the two use matching rounding, so a click lands on the cell painted
 * there. User input goes through changeByUser(), which moves the current cell and reports real
 * changes to the action, while setItem() changes a cell without reporting it.
 */
#include <outside/sundry/MatrixView.h>

#include <QKeyEvent>
#include <QPainter>

namespace qz {

namespace {

constexpr int cellGap = 1;
constexpr double cellCornerRadius = 3;

/// Where the cell at `index` begins when `count` cells share `extent`.
int cellStart(int index, int count, int extent)
{
    // Rounds up, to match the rounding down in cellIndex(). Three cells over 10 pixels start at 0,
    // 4 and 7, and index 3 gives 10, the end of the last cell.
    return count > 0 ? (index * extent + count - 1) / count : 0;
}

int cellIndex(int position, int count, int extent)
{
    // Negative positions need their own test, since integer division would round -1 * 3 / 10 to 0
    // and hit the first cell. A position past the end gives `count` or more, which hasCell() turns
    // down.
    return position >= 0 && extent > 0 ? position * count / extent : -1;
}

QPoint arrowStep(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {};
    }
}

} // namespace

MatrixView::MatrixView(int rows, int columns, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    resizeGrid(rows, columns);
}

void MatrixView::setNumberOfRows(int rows)
{
    resizeGrid(rows, m_columns);
}

void MatrixView::setNumberOfColumns(int columns)
{
    resizeGrid(m_rows, columns);
}

ItemState MatrixView::itemState(int row, int column) const
{
    // hasCell() must come first, as it keeps the bit index inside the array.
    return hasCell({column, row}) && m_lit[row * m_columns + column] ? ItemState::on : ItemState::off;
}

void MatrixView::setItem(ItemState state, int row, int column)
{
    if (!hasCell({column, row}) || itemState(row, column) == state)
        return;
    m_lit.setBit(row * m_columns + column, state == ItemState::on);
    update();
}

void MatrixView::setOffStateColor(const QColor &color)
{
    m_offStateColor = color;
    update();
}

void MatrixView::setDisabledColor(const QColor &color)
{
    m_disabledColor = color;
    update();
}

QRect MatrixView::cellRect(int row, int column) const
{
    const int left = cellStart(column, m_columns, width());
    const int top = cellStart(row, m_rows, height());
    // The size is the distance to the next cell's start, so the cells leave no pixel over even
    // when their sizes differ.
    return {left, top, cellStart(column + 1, m_columns, width()) - left, cellStart(row + 1, m_rows, height()) - top};
}

void MatrixView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor onColor = palette().color(QPalette::Highlight);
    const QColor offColor = isEnabled() ? m_offStateColor : m_disabledColor;
    const QPen focusPen(palette().color(QPalette::WindowText), 1.5);

    const QPoint first = cellAt(event->rect().topLeft());
    const QPoint last = cellAt(event->rect().bottomRight());
    for (int row = first.y(); row <= last.y(); ++row) {
        for (int column = first.x(); column <= last.x(); ++column) {
            const QPoint cell(column, row);
            if (!hasCell(cell))
                continue;
            painter.setPen(hasFocus() && cell == m_current ? focusPen : QPen(Qt::NoPen));
            painter.setBrush(isLit(cell) ? onColor : offColor);
            painter.drawRoundedRect(cellRect(row, column).adjusted(cellGap, cellGap, -cellGap, -cellGap),
                                    cellCornerRadius, cellCornerRadius);
        }
    }
}

void MatrixView::mousePressEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !hasCell(cell)) {
        event->ignore();
        return;
    }
    // The first cell's new state is fixed for the whole drag, so crossing a cell again does not
    // switch it back.
    m_drag = Drag{cell, !isLit(cell)};
    changeByUser(cell, m_drag->lights);
}

void MatrixView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    if (!m_drag || !hasCell(cell) || cell == m_current)
        return;
    const QPoint offset = cell - m_drag->start;
    // From a start at (1, 1), the cell (3, 3) is on a diagonal and passes, while (3, 2) is offset
    // by (2, 1) and is left out.
    if (m_allowsNonLinearSelection || offset.x() == 0 || offset.y() == 0 || qAbs(offset.x()) == qAbs(offset.y()))
        changeByUser(cell, m_drag->lights);
}

void MatrixView::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.reset();
}

void MatrixView::keyPressEvent(QKeyEvent *event)
{
    if (const QPoint step = arrowStep(event->key()); !step.isNull()) {
        // At the edge the event stays accepted, so the arrow key does not go on to the parent
        // widget.
        if (!hasCell(m_current + step))
            return;
        m_current += step;
        update();
        Q_EMIT currentCellMoved(cellRect(m_current.y(), m_current.x()));
    } else if (event->key() == Qt::Key_Space && hasCell(m_current)) {
        changeByUser(m_current, !isLit(m_current));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void MatrixView::keyReleaseEvent(QKeyEvent *event)
{
    // The window may act on the release of a key whose press was used here.
    event->setAccepted(event->key() == Qt::Key_Space || !arrowStep(event->key()).isNull());
}

bool MatrixView::hasCell(QPoint cell) const
{
    return cell.x() >= 0 && cell.x() < m_columns && cell.y() >= 0 && cell.y() < m_rows;
}

QPoint MatrixView::cellAt(QPoint position) const
{
    return {cellIndex(position.x(), m_columns, width()), cellIndex(position.y(), m_rows, height())};
}

void MatrixView::changeByUser(QPoint cell, bool lights)
{
    m_current = cell;
    if (isLit(cell) == lights)
        return;
    setItem(lights ? ItemState::on : ItemState::off, cell.y(), cell.x());
    if (m_action)
        m_action(cell.y(), cell.x(), lights);
}

void MatrixView::resizeGrid(int rows, int columns)
{
    if (rows == m_rows && columns == m_columns)
        return;

    // A cell's bit depends on the number of columns: going from 3 to 4 moves row 1, column 0 from
    // bit 3 to bit 4. The bits are therefore copied cell by cell, with isLit() still reading the
    // old members, which may only be replaced after the loop. Cells outside the old grid read as
    // unlit.
    QBitArray lit(rows * columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            lit.setBit(row * columns + column, isLit({column, row}));
    }
    m_lit = lit;
    m_rows = rows;
    m_columns = columns;
    if (!hasCell(m_current))
        m_current = {};
    update();
}

} // namespace qz
