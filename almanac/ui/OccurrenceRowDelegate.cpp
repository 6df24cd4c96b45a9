/*
 * Paints a row as a header, a centred message or an occurrence with its name above its date. The
 * kind and the name come straight from the model's TableData, and the date text through the index
 * and its role. Row heights come from the same TableData.
 */
#include <almanac/ui/OccurrenceListModel.h>
#include <almanac/ui/OccurrenceRowDelegate.h>
#include <platform/controls/Controls.h>

#include <QPainter>

namespace qz {

namespace {

constexpr int cellMargin = 4;
constexpr int nameFontSize = 16;
constexpr int dateFontSize = 10;

// Both tints are translucent, so a row that is current and also selected shows the one through the
// other.
const QColor currentTint = QColor::fromRgbF(0.58F, 0.19F, 0.21F, 0.7F);
const QColor selectionTint = QColor::fromRgbF(0.015F, 0.27F, 0.58F, 0.7F);
const QColor headerFill = QColor::fromRgbF(0, 0, 0, 0.9F);
const QColor dateColor = QColor::fromRgbF(2.0F / 3, 2.0F / 3, 2.0F / 3);

void drawLine(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width(), Qt::TextSingleLine));
}

void setFontSize(QPainter &painter, int size)
{
    QFont font = painter.font();
    font.setPixelSize(size);
    painter.setFont(font);
}

} // namespace

OccurrenceRowDelegate::OccurrenceRowDelegate(const OccurrenceListModel &model, QObject *parent)
    : QAbstractItemDelegate(parent)
    , m_model(model)
{}

void OccurrenceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TableData &data = m_model.tableData();
    const QString text = data.textOfRow(index.row());
    const QRect row = option.rect;
    const QRect cell = row.adjusted(defaultChildSpacing, cellMargin, -defaultSiblingSpacing, -cellMargin);

    // The view may use the same painter for the next row, so every path has to reach the restore()
    // at the end.
    painter->save();
    // Narrows the clip that is already set rather than replacing it, so nothing is painted outside
    // the view's own update area.
    painter->setClipRect(row, Qt::IntersectClip);
    painter->setFont(option.font);
    painter->setPen(QPen(Qt::white, 1));

    if (data.isHeader(index.row())) {
        painter->fillRect(row, headerFill);
        drawLine(*painter, row.adjusted(defaultSiblingSpacing, 0, -defaultSiblingSpacing, 0), Qt::AlignVCenter, text);
    } else if (!data.occurrenceAt(index.row())) {
        drawLine(*painter, row.adjusted(defaultChildSpacing, 0, -defaultChildSpacing, 0), Qt::AlignCenter, text);
    } else {
        if (data.currentRow() == index.row())
            painter->fillRect(row, currentTint);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(row, selectionTint);

        // Drawn after the tints, so that they do not cover it. QRectF puts the bottom at top plus
        // height, where QRect would give one less: for a row from 0 with height 40, the line is
        // centred on 40 and the clip keeps its upper half.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawLine(QLineF(QRectF(row).bottomLeft(), QRectF(row).bottomRight()));

        setFontSize(*painter, nameFontSize);
        // Name and date share one rectangle, the name aligned to its top and the date to its
        // bottom.
        drawLine(*painter, cell, Qt::AlignTop, text);
        setFontSize(*painter, dateFontSize);
        painter->setPen(dateColor);
        drawLine(*painter, cell, Qt::AlignBottom, index.data(OccurrenceListModel::dateTextRole).toString());
    }
    painter->restore();
}

QSize OccurrenceRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Only the height depends on the row; paint takes its width from option.rect.
    return {1, m_model.tableData().heightOfRow(index.row())};
}

} // namespace qz
