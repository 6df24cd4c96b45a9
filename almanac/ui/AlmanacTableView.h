#pragma once

#include <almanac/ui/TableData.h>

#include <QListView>

namespace qz {

class OccurrenceListModel;

/// The list of the calendar window. The header of the topmost section floats above its rows.
class AlmanacTableView : public QListView
{
    Q_OBJECT

public:
    explicit AlmanacTableView(QWidget *parent = nullptr);

    const TableData &tableData() const;
    /// The selection passes to the nearest occurrence of its event and keeps its place on screen; one that was above
    /// the visible rows is scrolled into view. Without a selection the visible rows keep their place.
    void reload(TableData data);
    /// For rows that were added at either end: neither the visible rows nor the selection move.
    void extend(TableData data);

    /// The occurrence that shows at a point of the viewport: none where the floating header hides it.
    std::optional<QZEventOccurrence> occurrenceAt(QPoint position) const;

    std::optional<int> selectedRow() const;
    std::optional<QZEventOccurrence> selectedOccurrence() const;
    /// Selects the occurrence, or else the nearest one of its event. False, with nothing changed, if there is neither.
    bool select(const QZEventOccurrence &occurrence, bool scroll);
    void deselectAll();

    void scrollRowToVisible(int row);
    void scrollRowToCentre(int row);

Q_SIGNALS:
    /// The user clicked, or moved the selection with the keyboard.
    void action();
    void deleteKeyPressed();
    /// The user, and not the program, has scrolled.
    void didLiveScroll();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /// An occurrence, and how far its row lies below the top of the view.
    struct Anchor
    {
        QZEventOccurrence occurrence;
        int y;
    };

    QRect rectOfRow(int row) const;
    std::optional<int> floatingHeaderRow() const;
    bool isOnFloatingHeader(QPoint position) const;
    std::optional<Anchor> anchorIn(const TableData &next) const;
    void placeRow(int row, int y);

    OccurrenceListModel *m_model;
    bool m_dragSelects = false;
};

} // namespace qz
