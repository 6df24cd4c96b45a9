/*
 * Presents the rows of a TableData as a Qt list model. New data arrives through a model reset,
 * during which the connections to the old events are dropped and one is made for each distinct
 * event in the new rows. A rename then refreshes the text of all rows, since one event may have
 * many.
 */
#include <almanac/model/QZEvent.h>
#include <almanac/ui/OccurrenceListModel.h>
#include <outside/sundry/LocalCalendar.h>

#include <unordered_set>

namespace qz {

namespace {

/// QLocale has no medium format: this is its long one with the names abbreviated.
QString mediumDateFormat(const QLocale &locale)
{
    return locale.dateFormat(QLocale::LongFormat)
        .replace(QLatin1String("dddd"), QLatin1String("ddd"))
        .replace(QLatin1String("MMMM"), QLatin1String("MMM"));
}

} // namespace

// The format is built from m_locale, which must therefore stay declared before m_dateFormat.
OccurrenceListModel::OccurrenceListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_dateFormat(mediumDateFormat(m_locale) + QLatin1String("  ") + timeFormatWithSeconds(m_locale))
{}

void OccurrenceListModel::setTableData(TableData data)
{
    beginResetModel();
    m_nameObservations.clear();
    m_data = std::move(data);

    // The range cannot be empty when this runs, since a connection exists only if there is an
    // occurrence row.
    const auto showNames = [this] { Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole}); };
    std::unordered_set<const QZEvent *> events;
    for (const AlmanacTableData &row : m_data.rows()) {
        const auto *occurrence = std::get_if<QZEventOccurrence>(&row);
        // insert() reports true only for an event's first row, so an event with 20 rows gets one
        // connection.
        if (occurrence && events.insert(occurrence->event.get()).second)
            m_nameObservations.emplace_back(connect(occurrence->event.get(), &QZEvent::nameChanged, this, showNames));
    }
    endResetModel();
}

int OccurrenceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_data.rows().size());
}

QVariant OccurrenceListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return m_data.textOfRow(index.row());
    if (const auto occurrence = m_data.occurrenceAt(index.row()); occurrence && role == dateTextRole)
        return m_locale.toString(LocalCalendar::current().localTime(occurrence->date).toDateTime(), m_dateFormat);
    return {};
}

Qt::ItemFlags OccurrenceListModel::flags(const QModelIndex &index) const
{
    // Without flags, a row that holds no occurrence can be neither selected nor made active.
    return m_data.occurrenceAt(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace qz
