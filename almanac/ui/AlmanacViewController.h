#pragma once

#include <almanac/ui/OccurrenceRun.h>
#include <almanac/ui/QZOccurrenceDetailViewController.h>

class QBoxLayout;

namespace qz {

class Almanac;
class AlmanacTableView;
class BarButton;
class TableData;

/// The content of the calendar window: the list of occurrences with its commands, and beside it the editor of the
/// selected one.
class AlmanacViewController : public Controller, public QZOccurrenceDetailViewControllerDelegate
{
    Q_OBJECT

public:
    explicit AlmanacViewController(std::shared_ptr<AlmanacController> controller, QWidget *parent = nullptr);
    ~AlmanacViewController() override;

    AlmanacController &calendarController() const override { return *m_controller; }
    bool isHidingRecurrences() const override { return m_isHidingRecurrences; }
    /// Loads the rows around an occurrence that lies beyond the list. It leaves the editor as it is.
    bool select(const QZEventOccurrence &occurrence, bool scroll) override;

    /// Null while nothing is selected.
    QZOccurrenceDetailViewController *detailViewController() const { return m_editor; }

    /// Finishes what the user is typing in the editor.
    void commitEditing();

public Q_SLOTS:
    /// Switches the calendar on or off. A checkable QAction that is connected to this gets the new state.
    void enableCalendar();
    /// Adds a one-off event at the next free hour, ready for its name to be typed.
    void newEvent();
    void goToCurrent();
    /// Shows one row for each event in place of its occurrences, or goes back.
    void toggleHideReoccurringEvents(bool hide);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    QWidget *makeListColumn();
    QLayout *makeBottomBar();
    void showListMode();

    const Almanac &calendar() const;
    TableData makeTableData() const;
    void reloadAround(Date centre);
    void reloadAroundNow(std::optional<Date> keptInList = std::nullopt);
    void scrollViewIsScrolling();

    void handleEventsChanged();
    void handleEventWasFired();
    void handleEventDidSplit(const QZEventPtr &event);
    void handleIsActiveChanged();
    void registerSelectionRestore();
    void registerSelectionCapture();

    void tableViewAction();
    void updateDetailViewController();
    void removeDetailViewController();

    void handleDeleteKey();
    void showRowActions(const QPoint &position);
    void deleteOccurrence(const QZEventOccurrence &occurrence, bool removeEvent);

    std::shared_ptr<AlmanacController> m_controller;
    OccurrenceRun m_run;
    bool m_isHidingRecurrences = false;
    bool m_hasBeenShown = false;
    std::optional<Date> m_dateBeingDeleted;

    AlmanacTableView *m_tableView = nullptr;
    QCheckBox *m_enableSwitch = nullptr;
    BarButton *m_hideReoccurringToggle = nullptr;
    QZOccurrenceDetailViewController *m_editor = nullptr;
    QBoxLayout *m_detailPane = nullptr;
    Observations m_observations;
};

} // namespace qz
