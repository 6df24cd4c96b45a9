#pragma once

#include <almanac/ui/TableData.h>
#include <platform/Observation.h>

#include <QAbstractListModel>
#include <QLocale>

namespace qz {

/// Presents a TableData to the list view, and follows the names of the events in it.
class OccurrenceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /// The date and time of an occurrence, as text.
    static constexpr int dateTextRole = Qt::AccessibleDescriptionRole;

    explicit OccurrenceListModel(QObject *parent);

    const TableData &tableData() const { return m_data; }
    void setTableData(TableData data);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TableData m_data;
    Observations m_nameObservations;
    QLocale m_locale;
    QString m_dateFormat;
};

} // namespace qz
