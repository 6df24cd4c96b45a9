/*
 * Shows transitions as thumbnail cells under a category box and reports the one picked.
 * reloadData() rebuilds the box and then calls fillGrid(), which rebuilds the cells for the
 * category shown. Rows of the list widget and entries of m_cells share one index, which is how a
 * clicked row leads back to its transition. The selection is kept apart from the cells and matched
 * by identity, so it survives refilling and changes of category.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZTransitionCollectionViewController.h>
#include <outside/flourish/TransitionSketch.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/ShownNames.h>
#include <platform/controls/Controls.h>
#include <platform/controls/PlainText.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

namespace qz {
namespace {

constexpr QSize thumbnailSize(88, 50);
constexpr QSize cellSize(100, 78);
// Index of the first entry in the category box, and also the lower bound that turns findData()'s
// -1 into a valid choice.
constexpr int allCategories = 0;

} // namespace

QZTransitionCollectionViewController::QZTransitionCollectionViewController(QWidget *parent)
    : Controller(parent)
    , m_categories(new QComboBox)
    , m_grid(new QListWidget)
{
    setFont(systemFont(ControlSize::compact));
    setFocusProxy(m_grid);
    m_categories->setAccessibleName(flourishBundle().text("QZ_CATEGORY"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setIconSize(thumbnailSize);
    m_grid->setGridSize(cellSize);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter() see the keys before the list handles them.
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_categories);
    layout->addWidget(m_grid);

    // The box emits activated for the user's choice only, so code that calls setCurrentIndex()
    // must call fillGrid() itself.
    connect(m_categories, &QComboBox::activated, this, &QZTransitionCollectionViewController::fillGrid);
    connect(m_grid, &QListWidget::clicked, this, [this](const QModelIndex &index) { pick(index.row()); });
}

void QZTransitionCollectionViewController::setTransitionController(
    const std::shared_ptr<QZTransitionController> &controller)
{
    QZTransitionControllerClient::setTransitionController(controller);
    reloadData();
}

void QZTransitionCollectionViewController::setAllowsEmptySelection(bool allows)
{
    m_allowsEmptySelection = allows;
    reloadData();
}

void QZTransitionCollectionViewController::reloadData()
{
    // Calls that come before the view is loaded do nothing here; viewDidLoad() catches up with
    // whatever was set by then.
    if (!isViewLoaded())
        return;
    // Found by the category itself, since a long one is shown elided.
    const QVariant shown = m_categories->currentData();
    m_categories->clear();
    // Added without data, so currentData() is invalid while this entry is shown.
    m_categories->addItem(flourishBundle().text("QZ_ALL_TRANSITIONS"));
    if (const auto controller = transitionController()) {
        for (const QString &category : controller->categories())
            m_categories->addItem(shownName(category, m_categories->fontMetrics()), category);
    }
    // A category that moved from index 3 to 2 is found again at 2. One that has gone gives -1,
    // which max() raises to 0, the entry for all.
    m_categories->setCurrentIndex(std::max(shown.isValid() ? m_categories->findData(shown) : -1, allCategories));
    fillGrid();
}

void QZTransitionCollectionViewController::selectTransition(const std::shared_ptr<QZTransition> &transition,
                                                            bool scrollToSelection)
{
    // Kept even if no cell shows it now; a later fill that includes it will mark it. Until then
    // selectedCell() is -1, which leaves no current row.
    m_selected = transition;
    m_grid->setCurrentRow(selectedCell());
    if (scrollToSelection)
        scrollToSelectedTransition(false);
}

void QZTransitionCollectionViewController::scrollToSelectedTransition(bool changeCategoryIfNecessary)
{
    // The category changes only if the selection has no cell in the present one. A category
    // missing from the box falls back to showing all.
    if (changeCategoryIfNecessary && m_selected && selectedCell() < 0 && isViewLoaded()) {
        m_categories->setCurrentIndex(std::max(m_categories->findData(m_selected->category()), allCategories));
        fillGrid();
    }
    // With no matching cell the index is -1, for which item() returns null, so nothing scrolls.
    if (const QListWidgetItem *item = m_grid->item(selectedCell()))
        m_grid->scrollToItem(item);
}

void QZTransitionCollectionViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    reloadData();
}

bool QZTransitionCollectionViewController::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Return, Enter and Space pick the current cell just as a click does. They are consumed here,
    // while other keys still reach the list for moving about.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    pick(m_grid->currentRow());
    return true;
}

void QZTransitionCollectionViewController::fillGrid()
{
    // Both are emptied together, since a leftover entry in either would shift rows against
    // transitions. Presets hand out copies, so later changes to a favourite appear only after
    // another fill.
    m_grid->clear();
    m_cells.clear();
    const auto isShown = [this](const QString &category) {
        return m_categories->currentIndex() == allCategories || m_categories->currentData().toString() == category;
    };

    // The null entry takes row 0 and matches a null selection, so this cell is marked when nothing
    // is selected.
    if (m_allowsEmptySelection)
        addCell(flourishBundle().text("QZ_NO_TRANSITION"), nullptr);
    if (const auto controller = transitionController()) {
        for (const auto &preset : controller->transitionPresetController().presets()) {
            // Favourites are filtered by the shared favourites category, not by the category
            // stored in their transition.
            if (isShown(QZTransitionController::favoritesCategory()))
                addCell(preset->name(), preset->transition());
        }
        for (const auto &transition : controller->availableTransitions()) {
            if (isShown(transition->category()))
                addCell(transition->name(), transition);
        }
    }
    // Clearing the list lost its current row, so the mark is set again from m_selected.
    m_grid->setCurrentRow(selectedCell());
}

void QZTransitionCollectionViewController::addCell(const QString &title,
                                                   const std::shared_ptr<QZTransition> &transition)
{
    // Allocated in device pixels but painted in logical ones: at a ratio of 2 the pixmap is 176 by
    // 100 while the sketch still fills 88 by 50. The ratio has to be set before the painter is
    // opened.
    QPixmap thumbnail(thumbnailSize * devicePixelRatio());
    thumbnail.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&thumbnail);
    paintTransitionSketch(painter, QRectF(QPointF(), thumbnailSize), transition.get(), restingSketchProgress);
    painter.end();

    // Constructing the item with m_grid as parent appends the row; the push_back below adds its
    // partner, which keeps the indices equal.
    auto *item = new QListWidgetItem(thumbnail, shownLine(title), m_grid);
    item->setSizeHint(cellSize - QSize(4, 4));
    if (transition)
        item->setToolTip(shownAsPlainText(transition->behaviorDescription()));
    m_cells.push_back(transition);
}

int QZTransitionCollectionViewController::selectedCell() const
{
    // Compares identities, not pointers, because the selection is usually a copy of what the cell
    // holds. If two cells shared an identity the first would win, and a null selection matches
    // only the null cell.
    const auto cell = std::ranges::find(m_cells, uuidOf(m_selected), uuidOf);
    return cell == m_cells.end() ? -1 : int(cell - m_cells.begin());
}

void QZTransitionCollectionViewController::pick(int cell)
{
    // Also covers the keyboard with no current row, where the index is -1.
    if (!isValidIndex(m_cells, cell))
        return;
    // The copy keeps its identity, so its cell can still be found, while edits to it leave the
    // catalogue alone. The selection and the delegate share this one object.
    const auto picked = m_cells[cell] ? m_cells[cell]->copy() : nullptr;
    selectTransition(picked, false);
    if (m_delegate)
        m_delegate->didSelectTransition(picked);
}

} // namespace qz
