#pragma once

#include <loupe/Export.h>
#include <loupe/outline/LoupeOutlineViewControllerDelegate.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

#include <functional>
#include <memory>
#include <optional>

class QTreeView;

namespace qz {

class LoupeOutlineCellView;
class LoupeOutlineModel;

/// The tree of items at the left of the inspector. While there are rows, exactly one is selected.
class LOUPE_EXPORT LoupeOutlineViewController : public Controller
{
    Q_OBJECT

public:
    /// Posted by the host, from any thread, with the item whose children changed as the sender, or with none to have
    /// everything read again. Like a changed thumbnail, it reloads the rows on the next turn of the event loop.
    static constexpr QLatin1StringView itemDidReorderChildrenNotification{"LoupeItemDidReorderChildren"};

    /// Room for the thumbnail of a top-level row.
    static const double minimumOutlineWidth;
    /// Room for a child row's thumbnail and about twelve average characters of its name, in the outline's font.
    double readableWidth() const;

    explicit LoupeOutlineViewController(QWidget *parent = nullptr);
    ~LoupeOutlineViewController() override;

    /// Without a delegate, a reload finds no rows.
    LoupeOutlineViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(LoupeOutlineViewControllerDelegate *delegate) { m_delegate = delegate; }

    QTreeView *outlineView() const { return m_view; }
    /// The space left above the first row.
    void setTopSpacing(int spacing);
    /// The space left beside the scroll bar while that shows, which keeps it clear of a divider. Set it before loading.
    void setScrollBarInset(int inset) { m_scrollBarInset = inset; }

    /// Reads every row again. The selected item stays selected if it still has a row.
    void itemsChanged();
    /// The same, but the selected item is reported even if it is the one that was selected before.
    void reloadAndReportSelection();

    LoupeItemPtr selectedInspectorItem() const;
    /// Does nothing for an item that has no row.
    void setSelectedInspectorItem(const LoupeItemPtr &item);

    /// True while rows are being read. A selection that this changes is reported once, afterwards.
    bool isReloading() const { return m_isReloading; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    class CellSource;

    QImage thumbnail(const LoupeItemPtr &item);
    std::optional<QColor> barColor(const LoupeItemPtr &item);

    void scheduleReload(QObject *sender);
    void runScheduledReload();
    void reload(const std::function<void()> &readRows);
    void select(const QModelIndex &index);
    void reportSelection();

    Weak<LoupeOutlineViewControllerDelegate> m_delegate;
    /// What the cells ask for their thumbnails and bars.
    std::unique_ptr<CellSource> m_cellSource;
    QTreeView *m_view;
    LoupeOutlineModel *m_model;
    LoupeOutlineCellView *m_cells;
    int m_scrollBarInset = 0;
    /// What the delegate last heard of.
    LoupeItemPtr m_reportedItem;
    bool m_owesReport = false;
    bool m_isReloading = false;

    LoupeItems m_staleItems;
    bool m_isEverythingStale = false;
    Observations m_notifications;
};

} // namespace qz
