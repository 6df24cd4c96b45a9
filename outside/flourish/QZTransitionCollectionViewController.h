#pragma once

#include <outside/flourish/QZTransitionController.h>
#include <platform/controls/Controller.h>

class QComboBox;
class QListWidget;

namespace qz {

class FLOURISH_EXPORT QZTransitionCollectionDelegate : public virtual Trackable
{
public:
    /// The user picked a transition, of which this is a copy; null when the selection was emptied.
    virtual void didSelectTransition(const std::shared_ptr<QZTransition> &transition) = 0;
};

/// A grid of the controller's favourites and transitions, all of them or one category at a time.
class FLOURISH_EXPORT QZTransitionCollectionViewController : public Controller, public QZTransitionControllerClient
{
    Q_OBJECT

public:
    explicit QZTransitionCollectionViewController(QWidget *parent = nullptr);

    void setDelegate(Weak<QZTransitionCollectionDelegate> delegate) { m_delegate = std::move(delegate); }
    void setTransitionController(const std::shared_ptr<QZTransitionController> &controller) override;

    /// Whether the grid starts with a cell that picks no transition.
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows);

    void reloadData();

    std::shared_ptr<QZTransition> selectedTransition() const { return m_selected; }
    /// Marks the cell with the transition's identity, if there is one. Reports no pick.
    void selectTransition(const std::shared_ptr<QZTransition> &transition, bool scrollToSelection);
    void scrollToSelectedTransition(bool changeCategoryIfNecessary);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void addCell(const QString &title, const std::shared_ptr<QZTransition> &transition);
    int selectedCell() const;
    void pick(int cell);

    QComboBox *m_categories;
    QListWidget *m_grid;
    QZTransitions m_cells;
    std::shared_ptr<QZTransition> m_selected;
    Weak<QZTransitionCollectionDelegate> m_delegate;
    bool m_allowsEmptySelection = false;
};

} // namespace qz
