/*
 * Keeps an outline view, its model and its cells in step with the delegate's items, and tells the
 * delegate which item is selected. Change notifications are gathered and handled in one queued
 * run, which rereads either the affected items or everything. Both paths go through reload, which
 * holds back reports while rows change, restores selection and scroll position, and then reports
 * once. Nothing is reported until the view is loaded and a delegate is set.
 */
#include <loupe/outline/LoupeOutlineCellView.h>
#include <loupe/outline/LoupeOutlineModel.h>
#include <loupe/outline/LoupeOutlineView.h>
#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/shell/Inspector.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Controls.h>

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qz {

namespace {

constexpr QColor backgroundColor{24, 24, 26};

} // namespace

// Lets the cells reach the controller's private thumbnail and barColor without making the
// controller itself a data source. It holds a plain reference, so it must not be used after the
// controller is gone.
class LoupeOutlineViewController::CellSource : public LoupeOutlineCellDataSource
{
public:
    explicit CellSource(LoupeOutlineViewController &controller)
        : m_controller(controller)
    {}
    virtual ~CellSource() = default;

    QImage thumbnail(const LoupeItemPtr &item) override { return m_controller.thumbnail(item); }
    std::optional<QColor> barColor(const LoupeItemPtr &item) override { return m_controller.barColor(item); }

private:
    LoupeOutlineViewController &m_controller;
};

// The factor is floating point, so the 16:9 width keeps its fraction: a row height of 36 would
// give 5 + 64 + 20 = 89.
const double LoupeOutlineViewController::minimumOutlineWidth =
    LoupeOutlineView::indentationPerLevel + LoupeOutlineCellView::rowHeight * 16.0 / 9 + 20;

double LoupeOutlineViewController::readableWidth() const
{
    // Beside a video's page on a screen of 960 points there is room for about as much, and no more.
    constexpr int readableCharacters = 12;
    // With an average character width of 6.3, twelve characters take 75.6, which is rounded up to
    // 76 below.
    const double name = readableCharacters * QFontMetricsF(m_view->font()).averageCharWidth();
    return std::max(minimumOutlineWidth,
                    LoupeOutlineView::indentationPerLevel + LoupeOutlineCellView::widthBesideTitle() + std::ceil(name));
}

LoupeOutlineViewController::LoupeOutlineViewController(QWidget *parent)
    : Controller(parent)
    , m_cellSource(std::make_unique<CellSource>(*this))
    , m_view(new LoupeOutlineView(this))
    , m_model(new LoupeOutlineModel(
          [this](const LoupeItems &children, const LoupeItemPtr &parentItem) {
              // The delegate is looked up at each call, so one that is set after construction
              // takes effect on the next reload.
              return m_delegate ? m_delegate->sorted(children, parentItem) : children;
          },
          this))
    , m_cells(new LoupeOutlineCellView(*m_model, *m_cellSource, m_view))
{
    m_view->setFont(systemFont());
    m_view->setItemDelegate(m_cells);
    m_view->setModel(m_model);
    m_view->setAccessibleName(Inspector::bundle().text("QZ_INSPECTOR_OUTLINE"));
    // The selection model exists only once setModel has run, so this connection has to follow it.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LoupeOutlineViewController::reportSelection);

    for (const QString name : {itemDidReorderChildrenNotification, LoupeItem::thumbnailDidChangeNotification}) {
        m_notifications.push_back(NotificationCenter::instance().observe(
            name, [this](const Notification &notification) { scheduleReload(notification.sender); }));
    }
}

LoupeOutlineViewController::~LoupeOutlineViewController()
{
    // The view outlives the members that its signals reach.
    m_view->selectionModel()->disconnect(this);
}

void LoupeOutlineViewController::loadView()
{
    QPalette colors;
    colors.setColor(QPalette::Window, backgroundColor);
    setPalette(colors);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(m_view);

    // A maximum above 0 means that the rows overflow the view, and only then is the inset applied.
    const auto insetScrollBar = [this, column] {
        column->setContentsMargins(0, 0, m_view->verticalScrollBar()->maximum() > 0 ? m_scrollBarInset : 0, 0);
    };
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, column, insetScrollBar);
    // The signal tells of later changes only, so the present range is applied by hand.
    insetScrollBar();
}

void LoupeOutlineViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    itemsChanged();
}

void LoupeOutlineViewController::setTopSpacing(int spacing)
{
    setContentsMargins(0, spacing, 0, 0);
}

void LoupeOutlineViewController::itemsChanged()
{
    reload([this] {
        m_model->setItems(m_delegate ? m_delegate->items() : LoupeItems());
        m_cells->reloadAll();
    });
}

void LoupeOutlineViewController::reloadAndReportSelection()
{
    // Set before the reload, because the report at its end is what uses up the flag.
    m_owesReport = true;
    itemsChanged();
}

void LoupeOutlineViewController::scheduleReload(QObject *sender)
{
    // Either kind of pending work means that a run is already queued, so this test must come
    // before the new work is noted. Three notifications in one turn lead to a single run.
    if (!m_isEverythingStale && m_staleItems.isEmpty())
        QMetaObject::invokeMethod(this, &LoupeOutlineViewController::runScheduledReload, Qt::QueuedConnection);

    // A sender that is null, no LoupeItem, or not held by a shared pointer cannot be looked up
    // later, so everything is read instead. The others are kept alive until the run.
    auto *item = qobject_cast<LoupeItem *>(sender);
    if (const LoupeItemPtr held = item ? item->weak_from_this().lock() : nullptr)
        m_staleItems.append(held);
    else
        m_isEverythingStale = true;
}

void LoupeOutlineViewController::runScheduledReload()
{
    // Both records are emptied before any reading, so a change announced meanwhile queues another
    // run. Single items are dropped when everything is stale, as the full read includes them.
    const LoupeItems items = std::exchange(m_staleItems, {});
    if (std::exchange(m_isEverythingStale, false))
        itemsChanged();
    else
        reload([&] { m_cells->reload(m_model->reloadItems(items)); });
}

// Runs `readRows` with reports suspended, then puts back what a model reset clears. The inner
// scope ends before reportSelection, which would otherwise return at once.
void LoupeOutlineViewController::reload(const std::function<void()> &readRows)
{
    {
        const QScopedValueRollback reloading(m_isReloading, true);
        // A reload without a delegate empties the outline; the selection comes back with the rows.
        const LoupeItemPtr selected = selectedInspectorItem();
        const LoupeItemPtr remembered = selected ? selected : m_reportedItem;
        const int scrollPosition = m_view->verticalScrollBar()->value();

        readRows();

        const QModelIndex row = m_model->indexOf(remembered.get());
        // A selection that survived, as when no row moved, is left alone. Otherwise the remembered
        // item is selected, or the first row if it has gone; in an empty outline that index is
        // invalid and select ignores it.
        if (!selectedInspectorItem())
            select(row.isValid() ? row : m_model->index(0, 0));
        // Comes after select, which may scroll. If the remembered item has gone, the old position
        // is not restored.
        if (row.isValid())
            m_view->verticalScrollBar()->setValue(scrollPosition);
    }
    reportSelection();
}

LoupeItemPtr LoupeOutlineViewController::selectedInspectorItem() const
{
    const QItemSelection selection = m_view->selectionModel()->selection();
    return selection.isEmpty() ? nullptr : m_model->itemAt(selection.first().topLeft());
}

void LoupeOutlineViewController::setSelectedInspectorItem(const LoupeItemPtr &item)
{
    // Before loading, the model may still be empty, so the rows are read now to let indexOf find
    // the item.
    if (item && !isViewLoaded())
        itemsChanged();
    select(m_model->indexOf(item.get()));
}

void LoupeOutlineViewController::select(const QModelIndex &index)
{
    if (index.isValid())
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void LoupeOutlineViewController::reportSelection()
{
    if (m_isReloading || !isViewLoaded() || !m_delegate)
        return;
    const LoupeItemPtr item = selectedInspectorItem();
    // The debt is cleared even if nothing is selected, but only a real item is reported because of
    // it.
    const bool isOwed = std::exchange(m_owesReport, false) && item;
    // The exchange stands first so that it runs whatever isOwed is. If A is selected again after a
    // reload, the delegate hears nothing unless a report is owed. The new item is stored before
    // the call, so a nested report does not repeat it.
    if (std::exchange(m_reportedItem, item) != item || isOwed)
        m_delegate->itemSelected(item);
}

QImage LoupeOutlineViewController::thumbnail(const LoupeItemPtr &item)
{
    return m_delegate ? m_delegate->image(item) : QImage();
}

std::optional<QColor> LoupeOutlineViewController::barColor(const LoupeItemPtr &item)
{
    return m_delegate ? m_delegate->barColor(item) : std::nullopt;
}

} // namespace qz
