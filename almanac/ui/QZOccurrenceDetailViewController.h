#pragma once

#include <almanac/model/QZEvent.h>
#include <almanac/ui/OccurrenceDetailForm.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

namespace qz {

class AlmanacController;
class AlmanacControllerDelegate;

/// The list beside which the editor is shown.
class QZOccurrenceDetailViewControllerDelegate : public virtual Trackable
{
public:
    virtual AlmanacController &calendarController() const = 0;
    /// True while there is one row for each event, so that every edit is meant for the whole event.
    virtual bool isHidingRecurrences() const = 0;
    /// Selects the occurrence, or else the nearest one of its event. False if there is neither.
    virtual bool select(const QZEventOccurrence &occurrence, bool scroll) = 0;
};

/// Shows and edits the event of one occurrence. Before it changes a repeating event it asks which occurrences are
/// meant, and moves on to the event that the answer splits off. Each edit, with its split, is one undo step.
class QZOccurrenceDetailViewController : public Controller
{
    Q_OBJECT

public:
    QZOccurrenceDetailViewController(QZEventOccurrence occurrence, QZOccurrenceDetailViewControllerDelegate *delegate,
                                     QWidget *parent = nullptr);
    ~QZOccurrenceDetailViewController() override;

    const QZEventOccurrence &occurrence() const { return m_occurrence; }
    void setOccurrence(const QZEventOccurrence &occurrence);

    /// Whether the next change to a repeating event asks first. Each change clears it.
    bool shouldConfirmChanges() const { return m_shouldConfirmChanges; }
    void setShouldConfirmChanges(bool confirm) { m_shouldConfirmChanges = confirm; }

    /// True from the start of one of the editor's own changes to its end, its alert included.
    bool isApplyingChange() const { return m_isApplyingChange; }

    /// Finish, or drop, what the user is typing.
    void commitEditing();
    void discardEditing();

    Field *eventNameField();

Q_SIGNALS:
    /// One of the editor's own changes has ended, applied or not.
    void didEndChange();

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    using Confirmation = std::function<bool()>;
    using Change = std::function<void(QZEvent &)>;

    void observeEvent();
    void syncAll();
    void syncTexts();
    void syncStart();
    void showStart(Date date);
    void syncRecurrence();
    void updateActionPopup();
    AlmanacControllerDelegate *host() const;

    void textAction(const Change &change);
    void startDatePickerAction();
    void repeatControlAction();
    void endDatePickerAction();
    void enableEndDateCheckAction(bool hasEnd);
    void startActionPopupAction(const QZEventActionPtr &action);
    void testTriggerAction();
    bool apply(const Confirmation &confirm, const Change &change);
    void selectStart();

    bool asksBeforeChanging() const;
    bool confirmReoccurringChange();
    bool confirmRecurrenceTypeChange();
    void branchOff(bool onlyThisOccurrence);

    QZEventOccurrence m_occurrence;
    Weak<QZOccurrenceDetailViewControllerDelegate> m_delegate;
    std::optional<OccurrenceDetailForm> m_form;
    Observations m_observations;
    Date m_shownStart;
    bool m_shouldConfirmChanges = true;
    bool m_isApplyingChange = false;
};

} // namespace qz
