/*
 * Declares a column of effect cards above an add button, brought up to date whenever the
 * represented controller signals a change.
 */
#pragma once

#include <outside/flourish/Export.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

class QPushButton;
class QVBoxLayout;

namespace qz {

class QZEffectContainerViewController;

enum class QZEffectsAddButtonVisibilityType { hidden, visible };

/// Lists and edits the effects of its represented QZEffectsController, a card for each.
class FLOURISH_EXPORT QZEffectsStackViewController : public Controller
{
    Q_OBJECT

public:
    explicit QZEffectsStackViewController(QWidget *parent = nullptr);

    QZEffectsAddButtonVisibilityType addButtonVisiblity() const;
    void setAddButtonVisiblity(QZEffectsAddButtonVisibilityType visibility);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

protected:
    void viewDidLoad() override;

private:
    // Adds or drops cards to fit the number of effects, then refreshes the rest.
    void reload();
    void appendCard();
    void showAddMenu();

    QVBoxLayout *m_column;
    // Its hidden state is the only record of the visibility that was set.
    QPushButton *m_addButton;
    // A card's place here is the index of its effect in the controller's list.
    QList<QZEffectContainerViewController *> m_cards;
    Observation m_controllerObservation;
};

} // namespace qz
