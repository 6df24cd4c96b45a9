#pragma once

#include <almanac/model/QZEventOccurrence.h>

#include <variant>

namespace qz {

enum class QZOccurrenceDateType { past, current, upcoming };

/// A row of the list: an occurrence, a section header, or the text that stands in for an empty list.
using AlmanacTableData = std::variant<QZEventOccurrence, QZOccurrenceDateType, QString>;

/// The rows of the calendar list, top to bottom.
class TableData
{
public:
    static constexpr int headerRowHeight = 24;
    static constexpr int tableRowHeight = 45;

    /// An ascending run of occurrences in up to three sections around the current one.
    static TableData grouped(const QZEventOccurrenceList &run, const std::optional<QZEventOccurrence> &current);
    /// Each event at its start, earliest first, without headers or placeholder.
    static TableData perEvent(const QZEventList &events, const std::optional<QZEventOccurrence> &current);

    const std::vector<AlmanacTableData> &rows() const { return m_rows; }

    /// These accept any row number.
    std::optional<QZEventOccurrence> occurrenceAt(int row) const;
    bool isHeader(int row) const;
    int heightOfRow(int row) const { return isHeader(row) ? headerRowHeight : tableRowHeight; }
    QString textOfRow(int row) const;

    /// The row that is tinted.
    std::optional<int> currentRow() const { return m_currentRow; }
    /// The header of the section that a row lies in.
    std::optional<int> headerRowOf(int row) const;

    /// The row of the occurrence or, with the fallback, of the nearest one of its event; the earlier wins a tie.
    std::optional<int> rowMatching(const QZEventOccurrence &occurrence, bool useFallBack) const;

private:
    template<typename Kind>
    const Kind *rowAs(int row) const;

    std::vector<AlmanacTableData> m_rows;
    std::optional<int> m_currentRow;
};

} // namespace qz
