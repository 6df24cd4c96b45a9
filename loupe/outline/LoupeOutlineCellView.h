#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/Observation.h>

#include <QAbstractItemDelegate>
#include <QCache>
#include <QColor>
#include <QPixmap>

class QAbstractItemView;

namespace qz {

class LoupeOutlineModel;

class LoupeOutlineCellDataSource
{
public:
    /// Null falls back to the item's default thumbnail.
    virtual QImage thumbnail(const LoupeItemPtr &item) = 0;
    virtual std::optional<QColor> barColor(const LoupeItemPtr &item) = 0;

protected:
    ~LoupeOutlineCellDataSource() = default;
};

/// Paints the outline's rows: a colour bar, a 16:9 thumbnail and the item's name, over a separator line.
///
/// An item's bar and thumbnail are fetched when its row is first painted, and kept until it is reloaded.
class LoupeOutlineCellView : public QAbstractItemDelegate
{
public:
    static constexpr int rowHeight = 62;

    /// The width of a row, taken by everything but its title: the bar, the thumbnail and the spaces around them.
    static double widthBesideTitle();

    /// Both the model and the data source outlive every paint of `view`, which becomes the parent.
    LoupeOutlineCellView(const LoupeOutlineModel &model, LoupeOutlineCellDataSource &dataSource,
                         QAbstractItemView *view);

    void reload(const LoupeItems &items);
    void reloadAll();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Row
    {
        std::weak_ptr<LoupeItem> item;
        double devicePixelRatio = 1;
        QPixmap thumbnail;
        std::optional<QColor> barColor;
        Observation name;
    };

    const Row &row(const QModelIndex &index, double devicePixelRatio) const;
    QImage thumbnail(const QModelIndex &index, double devicePixelRatio) const;

    const LoupeOutlineModel &m_model;
    LoupeOutlineCellDataSource &m_dataSource;
    QWidget *m_viewport;
    mutable QCache<const LoupeItem *, Row> m_rows;
};

} // namespace qz
