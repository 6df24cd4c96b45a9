/*
 * Shows a card for each effect of the represented controller, in list order, with an add button
 * below. Requests to move or remove an effect become calls on the controller, whose effectsChanged
 * signal leads back to reload, which brings the cards in line with the list. Cards are reused by
 * position, so a card stands for an index and not for a particular effect.
 */
#include <outside/flourish/FlourishControls.h>
#include <outside/flourish/QZEffectContainerViewController.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/flourish/QZEffectsStackViewController.h>
#include <outside/sundry/ShownNames.h>

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace qz {

QZEffectsStackViewController::QZEffectsStackViewController(QWidget *parent)
    : Controller(parent)
    , m_column(new QVBoxLayout(this))
    , m_addButton(new QPushButton(flourishBundle().icon("add", grey(0.7)), flourishBundle().text("QZ_ADD_EFFECT")))
{
    m_addButton->setFont(systemFont(ControlSize::compact));
    // Wider than the drawing, which would otherwise touch the text.
    m_addButton->setIconSize({18, 12});
    m_column->setContentsMargins(defaultSiblingSpacing, 0, defaultSiblingSpacing, defaultChildSpacing);
    m_column->setSpacing(defaultSiblingSpacing);
    m_column->addWidget(m_addButton, 0, Qt::AlignHCenter);
    m_addButton->hide();
    connect(m_addButton, &QPushButton::clicked, this, &QZEffectsStackViewController::showAddMenu);
}

QZEffectsAddButtonVisibilityType QZEffectsStackViewController::addButtonVisiblity() const
{
    // Asks for isHidden because isVisible is also false for a button that is merely inside a
    // parent not yet shown.
    return m_addButton->isHidden() ? QZEffectsAddButtonVisibilityType::hidden
                                   : QZEffectsAddButtonVisibilityType::visible;
}

void QZEffectsStackViewController::setAddButtonVisiblity(QZEffectsAddButtonVisibilityType visibility)
{
    m_addButton->setVisible(visibility == QZEffectsAddButtonVisibilityType::visible);
}

void QZEffectsStackViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Otherwise the old controller would go on calling reload after a null or unrelated object had
    // taken its place.
    m_controllerObservation.reset();
    Controller::setRepresentedObject(std::move(object));
    if (const auto controller = represented<QZEffectsController>())
        m_controllerObservation = connect(controller.get(), &QZEffectsController::effectsChanged, this,
                                          &QZEffectsStackViewController::reload);
    reload();
}

void QZEffectsStackViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    reload();
}

void QZEffectsStackViewController::reload()
{
    // An object may be set before the view is loaded; viewDidLoad then runs this again.
    if (!isViewLoaded())
        return;
    const auto controller = represented<QZEffectsController>();
    const QZEffects effects = controller ? controller->effects() : QZEffects();
    const auto count = int(effects.size());

    // Surplus cards go from the end, which keeps the index of each remaining card: with three
    // cards and one effect, cards 2 and 1 go and card 0 stays.
    while (m_cards.size() > count) {
        QZEffectContainerViewController *card = m_cards.takeLast();
        // The card lives on until the event loop deletes it, and must not send requests for an
        // index that is gone.
        card->disconnect(this);
        m_column->removeWidget(card);
        card->hide();
        // Deferred because the card's own signal may have led here: a request to remove the last
        // effect reloads while that card is still emitting.
        card->deleteLater();
    }
    while (m_cards.size() < count)
        appendCard();
    for (int index = 0; index < count; ++index) {
        // Reused cards need this as well: after effect 0 of three is removed, card 0 has to show
        // what card 1 showed.
        m_cards[index]->setRepresentedObject(effects[index]);
        m_cards[index]->setPosition(index, count);
    }
    m_addButton->setEnabled(controller && controller->observedEffectsReceiver()
                            && !controller->availableEffects().empty());
}

void QZEffectsStackViewController::appendCard()
{
    using Card = QZEffectContainerViewController;
    // The handlers below capture this index, which stays right because cards are added and removed
    // only at the end of the list.
    const auto index = int(m_cards.size());
    auto *card = new Card;
    // A card exists only while there is a controller.
    connect(card, &Card::enableRequested, this,
            [this, index](bool enabled) { represented<QZEffectsController>()->setEffectEnabled(index, enabled); });
    // The move is relative: card 2 asking for -1 swaps effects 2 and 1. A move beyond either end
    // yields an index outside the list, which swapEffects ignores.
    connect(card, &Card::moveRequested, this,
            [this, index](int places) { represented<QZEffectsController>()->swapEffects(index, index + places); });
    connect(card, &Card::removeRequested, this,
            [this, index] { represented<QZEffectsController>()->removeEffectAt(index); });
    // The add button follows the cards in the column, so inserting at the card's index keeps it
    // last.
    m_column->insertWidget(index, card);
    m_cards.append(card);
}

void QZEffectsStackViewController::showAddMenu()
{
    const auto controller = represented<QZEffectsController>();
    auto *menu = new QMenu(this);
    // Under their categories, each where its first effect comes.
    QStringList categories;
    for (const auto &effect : controller->availableEffects()) {
        if (!categories.contains(effect->category()))
            categories.append(effect->category());
    }
    // The catalogue is gone through once for each category, so effects of one category come
    // together even if they are apart in the catalogue.
    for (const QString &category : categories) {
        menu->addSection(withoutMnemonic(shownName(category, menu->fontMetrics())));
        for (const auto &effect : controller->availableEffects()) {
            if (effect->category() == category)
                menu->addAction(withoutMnemonic(shownName(effect->name(), menu->fontMetrics())), controller.get(),
                                [target = controller.get(), effect] { target->addEffect(*effect); });
        }
    }
    popUpBelow(menu, m_addButton);
}

} // namespace qz
