/*
 * Keeps a pop-up button's title in step with the selected preset and the current effects, and
 * builds the menu that picks, saves and deletes presets. The presets are read from the data object
 * whenever they are needed, and no list of them is kept here. The actions change the data object
 * and then call updatePopUpButton, which renews the title and the observations behind it. Saving
 * first asks for a name in a dialog, whose text goes through validate.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZEffectPresetPopUpButtonViewController.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/sundry/ShownNames.h>
#include <platform/Identity.h>
#include <platform/controls/Controls.h>

#include <QAbstractButton>
#include <QActionGroup>
#include <QMenu>

namespace qz {

using Self = QZEffectPresetPopUpButtonViewController;

void QZEffectPresetPopUpButtonViewController::setEffectPresetDataObject(QZEffectPresetDataObject *dataObject)
{
    m_data = dataObject;
    // Dropped before the test, since the new data object may be null or have no controller, and
    // the old controller must stop driving this title.
    m_controllerObservation.reset();
    if (const auto controller = dataObject ? dataObject->currentEffectsController() : nullptr) {
        // Queued: the data object is told of a new item only after the controller is.
        m_controllerObservation = connect(controller.get(), &QZEffectsController::effectsChanged, this,
                                          &Self::updatePopUpButton, Qt::QueuedConnection);
    }
    updatePopUpButton();
}

void QZEffectPresetPopUpButtonViewController::updatePopUpButton()
{
    // Rebuilt on each call, because the selection and the effects in use may both have changed
    // since the last one.
    m_effectObservations.clear();
    customPopUpButton()->setEnabled(m_data != nullptr);
    const auto preset = m_data ? m_data->selectedEffectPreset() : nullptr;
    if (!preset)
        return setButtonTitle(flourishBundle().text("QZ_NO_PRESET"));

    const QZEffects effects = m_data->currentEffects();
    for (const auto &effect : effects)
        m_effectObservations.emplace_back(connect(effect.get(), &QZEffect::changed, this, &Self::updatePopUpButton));
    // With a preset "Warm" selected, the title is "Warm" while the effects equal the stored ones,
    // and "Warm*" once a value, the order or the number of effects differs.
    setButtonTitle(preset->name() + (preset->matches(effects) ? "" : "*"));
}

void QZEffectPresetPopUpButtonViewController::validate(const QString &typed, QZDialogWindowController &dialog)
{
    const QString name = cleanedName(typed);
    if (name.isEmpty())
        throw QZDialogWindowControllerError::invalidName;
    if (m_data && std::ranges::count(m_data->effectPresets(), name, &QZPreset::name) > 0)
        throw QZDialogWindowControllerError::duplicateName;
    dialog.done(QDialog::Accepted);
}

void QZEffectPresetPopUpButtonViewController::cancelNewItemWindowController(QZDialogWindowController &dialog)
{
    dialog.done(QDialog::Rejected);
}

QMenu *QZEffectPresetPopUpButtonViewController::popUpMenu()
{
    if (!m_data)
        return nullptr;
    const Bundle &bundle = flourishBundle();
    const std::optional<QUuid> selected = m_data->selectedPresetUUID();

    auto *menu = new QMenu(this);
    // An action group is exclusive by default, so one choice at most carries the check mark.
    auto *choices = new QActionGroup(menu);
    const auto addChoice = [&](const QString &title, const std::shared_ptr<QZEffectPreset> &preset) {
        // The action shares ownership of the preset, which therefore outlives a change of the data
        // object's list while the menu is open.
        QAction *action = menu->addAction(withoutMnemonic(elidedName(title, menu->fontMetrics())), this,
                                          [this, preset] { choose(preset); });
        choices->addAction(action);
        action->setCheckable(true);
        // Without a selection the optional is empty: it equals no preset's UUID, and only the
        // entry for no preset is checked.
        action->setChecked(preset ? preset->uuid() == selected : !selected);
    };
    addChoice(bundle.text("QZ_NO_PRESET"), nullptr);
    for (const auto &preset : m_data->effectPresets())
        addChoice(preset->name(), preset);

    menu->addSeparator();
    QAction *save = menu->addAction(bundle.text("QZ_SAVE_PRESET_ITEM"), this, [this] {
        QZDialogWindowController::askForName(flourishBundle().text("QZ_SAVE_PRESET"), {}, this, this,
                                             [this](const QString &name) { saveAs(name); });
    });
    save->setEnabled(!m_data->currentEffects().empty());
    menu->addAction(bundle.text("QZ_DELETE_PRESET"), this, &Self::removeSelectedPreset)
        ->setEnabled(m_data->selectedEffectPreset() != nullptr);
    return menu;
}

void QZEffectPresetPopUpButtonViewController::viewWillAppear()
{
    QZCustomPopUpButtonViewController::viewWillAppear();
    updatePopUpButton();
}

void QZEffectPresetPopUpButtonViewController::choose(const std::shared_ptr<QZEffectPreset> &preset)
{
    if (m_data)
        m_data->selectEffectsPreset(preset);
    updatePopUpButton();
}

void QZEffectPresetPopUpButtonViewController::saveAs(const QString &name)
{
    // The data object may have been set to null since the menu was built, as the dialog comes in
    // between.
    if (!m_data)
        return;
    const auto preset = std::make_shared<QZEffectPreset>(makeUuid(), name, m_data->currentEffects());
    // Appended before it is chosen, so that the data object already has the preset when it is
    // asked to select it.
    m_data->appendPreset(preset);
    choose(preset);
}

void QZEffectPresetPopUpButtonViewController::removeSelectedPreset()
{
    if (!m_data)
        return;
    const auto presets = m_data->effectPresets();
    // Compares pointers, not contents, to turn the selection into the index that removePresetAt
    // takes. A selection outside the list removes nothing.
    if (const auto found = std::ranges::find(presets, m_data->selectedEffectPreset()); found != presets.end())
        m_data->removePresetAt(int(found - presets.begin()));
    updatePopUpButton();
}

} // namespace qz
