/*
 * Paints outline rows from a bounded cache keyed by item. paint() gets a row's thumbnail and bar
 * colour from row(), which asks the data source on a miss, and layOut() divides the cell among
 * bar, thumbnail and title. The name is not cached but read from the index at each paint, and an
 * observation kept with the cached row repaints the view when it changes. reload() and reloadAll()
 * drop cached rows so that the next paint fetches them again.
 */
#include <loupe/outline/LoupeOutlineCellView.h>
#include <loupe/outline/LoupeOutlineModel.h>
#include <loupe/outline/WarningThumbnails.h>
#include <platform/KeyPath.h>
#include <platform/Rect.h>

#include <QAbstractItemView>
#include <QPainter>

namespace qz {

namespace {

constexpr int inset = 2;
constexpr int colorBarWidth = 3;
constexpr int spacingAfterColorBar = 4;
constexpr int spacingAfterThumbnail = 12;
constexpr double thumbnailHeight = 56;
// About 99.56 by 56, so sizes derived from the width are fractional.
constexpr QSizeF thumbnailSize{thumbnailHeight * 16 / 9, thumbnailHeight};
constexpr double narrowestRowWithTitle = thumbnailSize.width() + colorBarWidth + 20;
constexpr QColor separatorColor{170, 170, 170};
/// Many screenfuls, yet a bound on memory when a long list is scrolled through.
constexpr int cachedRowCount = 256;

/// Scaled down, never up, to fit the thumbnail's frame.
QImage fitted(const QImage &image, double devicePixelRatio)
{
    if (image.isNull())
        return {};
    const QSizeF size = image.deviceIndependentSize();
    // Limiting the frame to the image's own size is what prevents enlarging: 50 by 50 stays as it
    // is, while 400 by 200 shrinks to about 99.56 by 49.78.
    const QSizeF shown = size.scaled(thumbnailSize.boundedTo(size), Qt::KeepAspectRatio);
    // The size is in device pixels, so a ratio of 2 doubles both sides. At least one pixel is kept
    // each way, because scaling to an empty size would give a null image.
    QImage result = image.scaled((shown * devicePixelRatio).toSize().expandedTo({1, 1}), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

struct RowLayout
{
    QRectF colorBar;
    QRectF thumbnail;
    QRect title;
};

RowLayout layOut(const QRect &cell, bool hasColorBar)
{
    RowLayout row;
    QPointF origin = cell.topLeft() + QPointF(inset, inset);
    if (hasColorBar) {
        row.colorBar = QRectF(origin, QSizeF(colorBarWidth, thumbnailHeight));
        origin.rx() += colorBarWidth + spacingAfterColorBar;
    }
    row.thumbnail = QRectF(origin, thumbnailSize);
    row.title = row.thumbnail.toRect();
    // QRect::right() is the last column inside the rectangle, hence the 1. In a cell starting at 0
    // the title begins at 121 with a colour bar and at 114 without one.
    row.title.setLeft(row.title.right() + 1 + spacingAfterThumbnail);
    row.title.setRight(cell.right() - inset);
    return row;
}

} // namespace

double LoupeOutlineCellView::widthBesideTitle()
{
    // Counts the bar even though a row may lack one: 2 + 3 + 4 + 99.56 + 12 + 2, or about 122.56.
    return inset + colorBarWidth + spacingAfterColorBar + thumbnailSize.width() + spacingAfterThumbnail + inset;
}

LoupeOutlineCellView::LoupeOutlineCellView(const LoupeOutlineModel &model, LoupeOutlineCellDataSource &dataSource,
                                           QAbstractItemView *view)
    : QAbstractItemDelegate(view)
    , m_model(model)
    , m_dataSource(dataSource)
    , m_viewport(view->viewport())
    , m_rows(cachedRowCount)
{}

void LoupeOutlineCellView::reload(const LoupeItems &items)
{
    for (const LoupeItemPtr &item : items)
        m_rows.remove(item.get());
    m_viewport->update();
}

void LoupeOutlineCellView::reloadAll()
{
    m_rows.clear();
    m_viewport->update();
}

const LoupeOutlineCellView::Row &LoupeOutlineCellView::row(const QModelIndex &index, double devicePixelRatio) const
{
    const LoupeItemPtr item = m_model.itemAt(index);
    Row *row = m_rows.object(item.get());
    // The key is a bare address, which a new item may get after an old one is destroyed; the
    // expired weak pointer exposes such a stale row. A row made for another pixel ratio is rebuilt
    // too, for instance after the window moves to a different screen.
    if (row && !row->item.expired() && row->devicePixelRatio == devicePixelRatio)
        return *row;

    row = new Row{item,
                  devicePixelRatio,
                  QPixmap::fromImage(thumbnail(index, devicePixelRatio)),
                  m_dataSource.barColor(item),
                  {}};
    if (const auto keyPath = item->keyPath(LoupeItemMediaProperty::name))
        row->name = observeKeyPath(item.get(), *keyPath, [this] { m_viewport->update(); });
    // The cache owns the row from here on. With the default cost of 1 the new row fits the limit,
    // but a later insertion or a reload may delete it, so the returned reference is for immediate
    // use only.
    m_rows.insert(item.get(), row);
    return *row;
}

QImage LoupeOutlineCellView::thumbnail(const QModelIndex &index, double devicePixelRatio) const
{
    const LoupeItemPtr item = m_model.itemAt(index);
    const QImage image = fitted(m_dataSource.thumbnail(item), devicePixelRatio);
    // The default thumbnail is returned without a warning icon, even if the item is not valid.
    if (image.isNull())
        return fitted(item->defaultThumbnail(), devicePixelRatio);
    if (item->isValid())
        return image;
    if (item->contentType() != LoupeItemContentType::custom)
        return actionThumbnailWithWarningIcon(image);

    // One entry for each direct child, in row order; deeper levels are not visited.
    QList<bool> childValidity;
    for (int child = 0; child < m_model.rowCount(index); ++child)
        childValidity.append(m_model.itemAt(m_model.index(child, 0, index))->isValid());
    return cueThumbnailWithWarningIcons(image, childValidity);
}

void LoupeOutlineCellView::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Row &content = row(index, painter->device()->devicePixelRatio());
    const QRect cell = option.rect;
    const RowLayout layout = layOut(cell, content.barColor.has_value());

    painter->save();
    // QRect::bottom() is the last pixel row inside the cell, so in a cell 62 high the line lies at
    // 61, below the thumbnail, which ends at 58.
    painter->fillRect(cell.left(), cell.bottom(), cell.width(), 1, separatorColor);

    if (content.barColor) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(*content.barColor);
        painter->drawRoundedRect(layout.colorBar, colorBarWidth / 2.0, colorBarWidth / 2.0);
    }

    // An image smaller than the frame is centred in it, so titles line up whatever the image's
    // shape.
    painter->drawPixmap(
        centeredOn(layout.thumbnail.center(), content.thumbnail.deviceIndependentSize()).topLeft().toPoint(),
        content.thumbnail);

    // A row too narrow for any title shows none; a wider one as much of the name as fits, down to the ellipsis.
    if (cell.width() >= narrowestRowWithTitle) {
        painter->setPen(Qt::white);
        painter->setFont(option.font);
        painter->drawText(layout.title, Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, layout.title.width()));
    }
    painter->restore();
}

QSize LoupeOutlineCellView::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Rounded up to 123, because 122 would fall short of the width from which paint() draws a
    // title.
    return {qCeil(narrowestRowWithTitle), rowHeight};
}

} // namespace qz
