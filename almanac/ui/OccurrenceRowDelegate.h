#pragma once

#include <QAbstractItemDelegate>

namespace qz {

class OccurrenceListModel;

/// Paints the three kinds of row of the calendar list.
class OccurrenceRowDelegate : public QAbstractItemDelegate
{
public:
    OccurrenceRowDelegate(const OccurrenceListModel &model, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const OccurrenceListModel &m_model;
};

} // namespace qz
