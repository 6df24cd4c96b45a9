/*
 * Keeps a button's title and the grid in its popover in step with the transition stored on the
 * represented item. A pick in the grid arrives in didSelectTransition(), which tells the delegate,
 * writes the item and renames the button. Changes of the item come back through an observation and
 * move the grid's selection. Notifications about presets refresh the title too, since it may be a
 * preset's name.
 */
#include <loupe/effects/ItemTransition.h>
#include <loupe/effects/LoupeTransitionButtonViewController.h>
#include <outside/flourish/QZEffectDetailViewController.h>
#include <platform/controls/Popover.h>

#include <QAbstractButton>

namespace qz {

LoupeTransitionButtonViewController::LoupeTransitionButtonViewController(QWidget *parent)
    : QZCustomPopUpButtonViewController(parent)
    , m_collection(std::make_unique<QZTransitionCollectionViewController>())
    , m_transitionPopover(new Popover(Popover::Behavior::transient, this))
{
    m_collection->setDelegate(this);
    m_collection->setAllowsEmptySelection(true);
    m_collection->setFixedSize(popoverSize);
    m_transitionPopover->setContent(m_collection.get());
}

void LoupeTransitionButtonViewController::setTransitionController(
    const std::shared_ptr<QZTransitionController> &controller)
{
    QZTransitionControllerClient::setTransitionController(controller);
    m_collection->setTransitionController(controller);
    // The title may come from a preset, which is looked up through the controller, so a new
    // controller can change it.
    updatePopUpButton();
}

void LoupeTransitionButtonViewController::showPopover(QWidget *relativeTo)
{
    m_transitionPopover->close();
    m_collection->reloadData();
    m_transitionPopover->showRelativeTo(relativeTo);
    m_collection->scrollToSelectedTransition(true);
    m_collection->setFocus(Qt::PopupFocusReason);
}

void LoupeTransitionButtonViewController::updatePopUpButton()
{
    const auto transition = ItemTransition(representedObject()).valid();
    if (!transition)
        return setButtonTitle(QStringLiteral("Default"));

    const auto controller = transitionController();
    // An asterisk marks a transition that differs from its preset: with a preset named Soft the
    // title is "Soft" while the two are equal and "Soft*" once they are not. Without a controller
    // or a matching preset, the transition's own name is shown.
    if (const auto preset =
            controller ? controller->transitionPresetController().preset(transition->favoriteUUID()) : nullptr)
        setButtonTitle(preset->name() + (*preset->transition() == *transition ? "" : "*"));
    else
        setButtonTitle(transition->name());
}

void LoupeTransitionButtonViewController::didSelectTransition(const std::shared_ptr<QZTransition> &transition)
{
    const ItemTransition current(representedObject());
    // Picking what is already stored ends here and leaves the popover open. The comparison uses
    // stored(), so a stored transition that is not valid still counts as the current one.
    if (!current.hasKeyPath() || uuidOf(current.stored()) == uuidOf(transition))
        return;
    m_transitionPopover->close();
    // The delegate has to hear of the pick before the write, because the write sets off the
    // observers. LoupeTransitionsViewController uses this call to make its preview play when the
    // change reaches it.
    if (m_delegate)
        m_delegate->didSelectTransition(transition);
    current.set(transition);
    updatePopUpButton();
}

void LoupeTransitionButtonViewController::popUpButtonClicked()
{
    showPopover(customPopUpButton());
}

void LoupeTransitionButtonViewController::startObservingRepresentedObject()
{
    m_observations.push_back(ItemTransition(representedObject()).observe([this] { itemTransitionChanged(); }));

    NotificationCenter &center = NotificationCenter::instance();
    for (const auto name : {QZTransitionPreset::presetChangedName, QZEffectDetailViewController::didEndEditingValue,
                            QZTransitionPreset::presetTransitionChanged}) {
        m_observations.push_back(
            center.observe(name, [this](const Notification &notification) { transitionPresetChanged(notification); }));
    }
    m_observations.push_back(center.observe(QZTransitionPreset::presetsChanged,
                                            [this](const Notification &) { transitionPresetArrayChanged(); }));
}

void LoupeTransitionButtonViewController::stopObservingRepresentedObject()
{
    m_observations.clear();
}

void LoupeTransitionButtonViewController::itemTransitionChanged()
{
    const auto transition = ItemTransition(representedObject()).valid();
    updatePopUpButton();
    // Comparing uuids first leaves the grid alone when the item now holds what the grid already
    // has selected.
    if (uuidOf(transition) != uuidOf(m_collection->selectedTransition()))
        m_collection->selectTransition(transition, true);
}

void LoupeTransitionButtonViewController::transitionPresetChanged(const Notification &notification)
{
    const auto current = ItemTransition(representedObject()).stored();
    if (!current)
        return;
    const auto *transition = qobject_cast<QZTransition *>(notification.sender);
    const auto *preset = qobject_cast<QZTransitionPreset *>(notification.sender);
    // A transition as sender is matched by value, a preset by the favourite uuid that the item's
    // transition carries. Senders of other types match neither and are ignored.
    if ((transition && *transition == *current) || (preset && preset->uuid() == current->favoriteUUID()))
        updatePopUpButton();
}

void LoupeTransitionButtonViewController::transitionPresetArrayChanged()
{
    const auto current = ItemTransition(representedObject()).stored();
    const auto controller = transitionController();
    // Goes on only if the item's transition is a favourite whose preset can no longer be found.
    if (!current || !current->isFavorite() || !controller
        || controller->transitionPresetController().preset(current->favoriteUUID()))
        return;

    const QZTransitions &available = controller->availableTransitions();
    const auto plain = std::ranges::find(available, current->renderID(), &QZTransition::renderID);
    // The transition stops being a favourite and takes the category of the available transition
    // with the same renderID, or "None" if there is none. It is edited in place and not written
    // through the key path, so the title is refreshed here directly.
    current->setFavoriteUUID({});
    current->setCategory(plain == available.end() ? QStringLiteral("None") : (*plain)->category());
    updatePopUpButton();
}

} // namespace qz
