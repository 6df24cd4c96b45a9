/*
 * Shows occurrences in rows under section headers and keeps the view steady while those rows are
 * replaced. Rows are remembered by occurrence and by distance from the top of the viewport,
 * because row numbers lose their meaning once the model has new data. Scrolling by the program
 * goes through placeRow, which sets the scroll bar silently, while scrolling by the user ends in
 * didLiveScroll. Presses and keys change the selection first and then emit action, so a listener
 * can read the new selection from the view.
 */
#include <almanac/ui/AlmanacTableView.h>
#include <almanac/ui/OccurrenceListModel.h>
#include <almanac/ui/OccurrenceRowDelegate.h>
#include <outside/sundry/QZKeyCode.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace qz {

AlmanacTableView::AlmanacTableView(QWidget *parent)
    : QListView(parent)
    , m_model(new OccurrenceListModel(this))
{
    setModel(m_model);
    setItemDelegate(new OccurrenceRowDelegate(*m_model, this));
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::TabFocus); // A press takes the focus itself, once it has noted its row.
    setAutoScroll(false);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    // Rows that arrived under a held slider would shift what its position means, so a drag reports when it ends.
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(TableData::tableRowHeight / 2);
    // Qt emits actionTriggered before the bar's value follows the slider position. Setting the
    // value here lets listeners of didLiveScroll read where the list really is.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar] {
        if (bar->isSliderDown())
            return;
        bar->setValue(bar->sliderPosition());
        Q_EMIT didLiveScroll();
    });
    connect(bar, &QScrollBar::sliderReleased, this, &AlmanacTableView::didLiveScroll);
}

const TableData &AlmanacTableView::tableData() const
{
    return m_model->tableData();
}

// The height of the selected row is measured before extend replaces the rows. A row whose top was
// at 120 is put back at 120, whereas one at -30 is handed to select with scrolling on. The second
// select is needed because extend selects without scrolling.
void AlmanacTableView::reload(TableData data)
{
    const auto selected = selectedOccurrence();
    const int selectedY = selected ? rectOfRow(*selectedRow()).top() : 0;

    extend(std::move(data));
    if (selected && select(*selected, selectedY < 0) && selectedY >= 0)
        placeRow(*selectedRow(), selectedY);
}

void AlmanacTableView::extend(TableData data)
{
    // Both values describe the old rows, so they have to be taken before the model receives the
    // new data.
    const auto selected = selectedOccurrence();
    const auto anchor = anchorIn(data);

    m_model->setTableData(std::move(data));
    // Qt would otherwise postpone the layout, and placeRow would work with outdated rectangles and
    // an outdated scroll range.
    doItemsLayout();
    // anchorIn has already found this occurrence in the new data with the same exact match, so the
    // lookup has a result to dereference.
    if (anchor)
        placeRow(*tableData().rowMatching(anchor->occurrence, false), anchor->y);
    if (selected)
        select(*selected, false);
}

std::optional<AlmanacTableView::Anchor> AlmanacTableView::anchorIn(const TableData &next) const
{
    // The search runs down from the topmost visible row, whose y may be negative, and passes over
    // rows that have no occurrence or are gone from the new data. In an empty list indexAt gives
    // row -1 and the loop does not start.
    for (int row = indexAt({0, 0}).row(); row >= 0 && row < m_model->rowCount(); ++row) {
        const int y = rectOfRow(row).top();
        if (y >= viewport()->height())
            break;
        if (const auto occurrence = tableData().occurrenceAt(row); occurrence && next.rowMatching(*occurrence, false))
            return Anchor{*occurrence, y};
    }
    return std::nullopt;
}

std::optional<QZEventOccurrence> AlmanacTableView::occurrenceAt(QPoint position) const
{
    return isOnFloatingHeader(position) ? std::nullopt : tableData().occurrenceAt(indexAt(position).row());
}

std::optional<int> AlmanacTableView::selectedRow() const
{
    const QModelIndexList selection = selectedIndexes();
    return selection.isEmpty() ? std::nullopt : std::optional(selection.front().row());
}

std::optional<QZEventOccurrence> AlmanacTableView::selectedOccurrence() const
{
    // Without a selection this asks for row -1, the same row that an invalid index yields in
    // occurrenceAt.
    return tableData().occurrenceAt(selectedRow().value_or(-1));
}

bool AlmanacTableView::select(const QZEventOccurrence &occurrence, bool scroll)
{
    const auto row = tableData().rowMatching(occurrence, true);
    if (!row)
        return false;
    selectionModel()->setCurrentIndex(m_model->index(*row), QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollRowToVisible(*row);
    return true;
}

void AlmanacTableView::deselectAll()
{
    selectionModel()->clear();
}

void AlmanacTableView::scrollRowToVisible(int row)
{
    const QRect rect = rectOfRow(row);
    if (!rect.isValid())
        return;
    // A row below a section header must stay clear of the floating header, while the header row
    // itself may touch the top. In a view 300 high, a row 30 high at 290 moves up to 270, one at
    // -50 moves to just below the header, and one that is already in full view stays.
    const int top = tableData().headerRowOf(row).value_or(row) == row ? 0 : TableData::headerRowHeight;
    placeRow(row, std::max(top, std::min(rect.top(), viewport()->height() - rect.height())));
}

void AlmanacTableView::scrollRowToCentre(int row)
{
    placeRow(row, (viewport()->height() - rectOfRow(row).height()) / 2);
}

QRect AlmanacTableView::rectOfRow(int row) const
{
    return visualRect(m_model->index(row));
}

void AlmanacTableView::placeRow(int row, int y)
{
    // With the bar at 200 and the row at 50, a wanted y of 20 sets the bar to 230. The bar limits
    // the value to its range, so a row near either end may not reach y.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rectOfRow(row).top() - y);
}

std::optional<int> AlmanacTableView::floatingHeaderRow() const
{
    const auto row = tableData().headerRowOf(indexAt({0, 0}).row());
    // At 0 the header's own row is still in full view, so nothing needs to float.
    return row && rectOfRow(*row).top() < 0 ? row : std::nullopt;
}

bool AlmanacTableView::isOnFloatingHeader(QPoint position) const
{
    return position.y() < TableData::headerRowHeight && floatingHeaderRow();
}

void AlmanacTableView::keyPressEvent(QKeyEvent *event)
{
    const auto key = keyCode(*event);
    if (key == QZKeyCode::deleteKey || key == QZKeyCode::forwardDelete) {
        Q_EMIT deleteKeyPressed();
        return;
    }

    const auto before = selectedRow();
    QListView::keyPressEvent(event);
    // An arrow key goes on even when the selection could not move. At the first or last row it
    // thereby still emits didLiveScroll, which gives a listener the chance to add rows there.
    if (key != QZKeyCode::upArrow && key != QZKeyCode::downArrow && selectedRow() == before)
        return;
    if (const auto row = selectedRow()) {
        scrollRowToVisible(*row);
        Q_EMIT didLiveScroll();
    }
    Q_EMIT action();
}

void AlmanacTableView::mousePressEvent(QMouseEvent *event)
{
    // What was pressed and what was being edited are noted before the focus changes, as both may
    // differ afterwards.
    const QPoint position = event->position().toPoint();
    const auto pressed = occurrenceAt(position);
    const auto edited = selectedOccurrence();
    m_dragSelects = false;

    // This finishes the edit in progress, which may run an alert and put other rows under the pointer.
    const QPointer self(this);
    setFocus(Qt::MouseFocusReason);
    if (!self || isOnFloatingHeader(position))
        return;

    // If the same occurrence is still under the pointer, or still none, this is an ordinary press.
    // Otherwise the pressed occurrence is looked up wherever it went.
    if (occurrenceAt(position) == pressed) {
        m_dragSelects = true;
        QListView::mousePressEvent(event);
        if (!indexAt(position).isValid())
            deselectAll();
    } else if (pressed && tableData().rowMatching(*pressed, false)) {
        select(*pressed, true);
    } else if (const auto branch = selectedOccurrence();
               pressed && edited && branch && pressed->event == edited->event) {
        // The edit has replaced the pressed occurrence, and the selection now names the event to
        // follow. If 5 March of the edited event was pressed, 5 March of the selected event is
        // chosen.
        select({pressed->date, branch->event}, true);
    }
    Q_EMIT action();
}

void AlmanacTableView::mouseMoveEvent(QMouseEvent *event)
{
    // After a press that was not passed to QListView, a drag would start from a row the user did
    // not press.
    if (!m_dragSelects)
        return;
    const auto before = selectedRow();
    QListView::mouseMoveEvent(event);
    if (selectedRow() != before)
        Q_EMIT action();
}

void AlmanacTableView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const auto header = floatingHeaderRow();
    if (!header)
        return;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = {0, 0, viewport()->width(), TableData::headerRowHeight};
    // The next section's header pushes the floating one out. With headers 20 high and the next one
    // at 12, the floating header spans -8 to 11.
    if (const int below = indexAt(option.rect.bottomLeft()).row(); below != *header && tableData().isHeader(below))
        option.rect.moveBottom(rectOfRow(below).top() - 1);

    QPainter painter(viewport());
    // The rows have already been painted here and would show through the header.
    painter.fillRect(option.rect, palette().window());
    itemDelegate()->paint(&painter, option, m_model->index(*header));
}

void AlmanacTableView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // The floating header must not travel with the pixels that scrolling reuses.
    viewport()->update();
}

} // namespace qz
