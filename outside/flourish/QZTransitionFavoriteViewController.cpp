/*
 * Lists the saved favourites and offers to save, overwrite, rename or remove one. The represented
 * transition's favourite identity leads through currentPreset() to the preset that the buttons act
 * on. Changes are made to the preset or its controller first and then reported to the delegate.
 * Preset notifications bring the view back through reload(), which ends in updateButtons(), so
 * list and buttons follow the stored favourites.
 */
#include <outside/flourish/FlourishControls.h>
#include <outside/flourish/QZTransitionFavoriteViewController.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/QZDialogWindowController.h>
#include <outside/sundry/ShownNames.h>
#include <platform/Identity.h>

#include <QBoxLayout>
#include <QListWidget>

namespace qz {

using Self = QZTransitionFavoriteViewController;

QZTransitionFavoriteViewController::QZTransitionFavoriteViewController(QWidget *parent)
    : Controller(parent)
    , m_list(new QListWidget)
    , m_saveButton(makeFlourishButton("add", "QZ_SAVE_FAVORITE"))
    , m_overwriteButton(makeFlourishButton("overwrite", "QZ_OVERWRITE_FAVORITE"))
    , m_renameButton(makeFlourishButton("rename", "QZ_RENAME_FAVORITE"))
    , m_removeButton(makeFlourishButton("remove", "QZ_DELETE_FAVORITE"))
{
    m_list->setFont(systemFont(ControlSize::compact));
    m_list->setAccessibleName(QZTransitionController::favoritesCategory());
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's own size hint is ignored, so the layout decides its size. The minimum keeps about
    // three lines visible: a font height of 14 and a frame of 1 give 3 * 14 + 4 * 1 = 46.
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_list->setMinimumHeight(3 * m_list->fontMetrics().height() + 4 * m_list->frameWidth());

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (QToolButton *button : {m_saveButton, m_removeButton, m_overwriteButton, m_renameButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    for (const auto signal : {&QListWidget::clicked, &QListWidget::activated})
        connect(m_list, signal, this, [this](const QModelIndex &index) { choose(index.row()); });
    connect(m_saveButton, &QToolButton::clicked, this, &Self::save);
    connect(m_overwriteButton, &QToolButton::clicked, this, &Self::overwrite);
    connect(m_renameButton, &QToolButton::clicked, this, &Self::rename);
    connect(m_removeButton, &QToolButton::clicked, this, &Self::remove);
    // Any of the three notifications refills the list, whichever preset sent it. The observations
    // are stored in a member so that they last beyond this loop.
    for (const auto name : {QZTransitionPreset::presetChangedName, QZTransitionPreset::presetTransitionChanged,
                            QZTransitionPreset::presetsChanged})
        m_presetObservations.push_back(
            NotificationCenter::instance().observe(name, [this](const Notification &) { reload(); }));
    // Gives the view its placeholder row and disabled buttons before a controller is set.
    reload();
}

void QZTransitionFavoriteViewController::setTransitionController(
    const std::shared_ptr<QZTransitionController> &controller)
{
    QZTransitionControllerClient::setTransitionController(controller);
    reload();
}

void QZTransitionFavoriteViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Dropped first, because an object that is no transition brings no new observation to replace
    // the old one.
    m_transitionObservation.reset();
    Controller::setRepresentedObject(std::move(object));
    if (const auto transition = represented<QZTransition>())
        m_transitionObservation = connect(transition.get(), &QZTransition::changed, this, &Self::updateButtons);
    updateButtons();
}

std::shared_ptr<QZTransitionPreset> QZTransitionFavoriteViewController::currentPreset() const
{
    // A preset is returned only if both the controller and the represented transition exist. The
    // other methods rely on this: once they have a preset, they use the transition without a
    // further test.
    const auto controller = transitionController();
    const auto transition = represented<QZTransition>();
    return controller && transition ? controller->transitionPresetController().preset(transition->favoriteUUID())
                                    : nullptr;
}

void QZTransitionFavoriteViewController::askForName(const char *titleKey, const QString &name,
                                                    std::function<void(const QString &)> named)
{
    // The cast gives null when the delegate does not judge names, or when there is no delegate.
    // The object represented at the time of asking is captured to compare with the one represented
    // when the answer comes.
    QZDialogWindowController::askForName(
        flourishBundle().text(titleKey), name, dynamic_cast<QZDialogWindowControllerDelegate *>(m_delegate.get()), this,
        [this, named = std::move(named), askedFor = representedObject()](const QString &answer) {
            // The host may have moved on to another transition meanwhile.
            if (askedFor == representedObject())
                named(answer);
        });
}

void QZTransitionFavoriteViewController::choose(int row)
{
    const auto controller = transitionController();
    // Rows follow the order of the presets, so the row is the index. The placeholder of an empty
    // list is row 0, which is no valid index, and choosing it does nothing.
    if (controller && m_delegate && isValidIndex(controller->transitionPresetController().presets(), row))
        m_delegate->createdNewFavoriteTransition(controller->transitionPresetController().presets()[row]->transition());
}

void QZTransitionFavoriteViewController::save()
{
    // Needs a represented transition; updateButtons() enables the save button only while there is
    // one and a controller.
    const QString name = represented<QZTransition>()->name();
    if (m_delegate && m_delegate->shouldShowRenamingWindow())
        askForName("QZ_SAVE_FAVORITE", name, [this](const QString &answer) { saveAs(answer); });
    else
        saveAs(name);
}

void QZTransitionFavoriteViewController::saveAs(const QString &given)
{
    // Compared as it will be kept.
    const QString name = cleanedName(given);
    // Saving under the name of the favourite it came from updates that favourite instead of adding
    // a second one. Only this preset's name is compared, not those of the others.
    if (const auto preset = currentPreset(); preset && preset->name() == name)
        return overwrite();
    // The controller is held weakly and may have gone while the name was being asked for.
    const auto controller = transitionController();
    if (!controller)
        return;

    // The favourite gets an identity of its own, so that views which match by identity can tell it
    // from the transition it was made from. The preset's identity is a separate one.
    const auto favorite = represented<QZTransition>()->copy(makeUuid());
    // Must come before the preset is made, since the preset keeps a copy and would miss later
    // changes to this object.
    favorite->setCategory(QZTransitionController::favoritesCategory());
    const auto preset = std::make_shared<QZTransitionPreset>(makeUuid(), name, *favorite);
    controller->transitionPresetController().append(preset);
    // Passes on the preset's copy and not the local object, because only the former names the new
    // preset as its favourite.
    if (m_delegate)
        m_delegate->createdNewFavoriteTransition(preset->transition());
}

void QZTransitionFavoriteViewController::overwrite()
{
    const auto preset = currentPreset();
    if (!preset)
        return;
    // Stores a copy and posts a notification that this view observes, so the overwrite button is
    // judged afresh.
    preset->setTransition(*represented<QZTransition>());
    if (m_delegate)
        m_delegate->overwroteTransitionPreset(preset);
}

void QZTransitionFavoriteViewController::rename()
{
    const auto preset = currentPreset();
    if (!preset)
        return;
    // The lambda holds the preset itself, so the answer goes to the one whose name was shown, not
    // to whatever currentPreset() would find by then.
    askForName("QZ_RENAME_FAVORITE", preset->name(), [this, preset](const QString &name) {
        preset->setName(name);
        if (m_delegate)
            m_delegate->overwroteTransitionPreset(preset);
    });
}

void QZTransitionFavoriteViewController::remove()
{
    const auto preset = currentPreset();
    if (!preset)
        return;
    // Fetched before the removal, so the delegate is told of the transition that was shown when
    // the button was pressed. Its favourite identity is not cleared here.
    const auto transition = represented<QZTransition>();
    transitionController()->transitionPresetController().remove(preset);
    if (m_delegate)
        m_delegate->removedFavoriteTransition(transition);
}

void QZTransitionFavoriteViewController::reload()
{
    m_list->clear();
    if (const auto controller = transitionController()) {
        // The order has to match presets(), since choose() uses the row as an index. The identity
        // stored with each item lets updateButtons() find the row.
        for (const auto &preset : controller->transitionPresetController().presets())
            (new QListWidgetItem(preset->name(), m_list))->setData(Qt::UserRole, preset->uuid());
    }
    // Without flags the placeholder can be neither selected nor activated, and it carries no
    // identity that could match a preset.
    if (m_list->count() == 0)
        (new QListWidgetItem(flourishBundle().text("QZ_NO_FAVORITES"), m_list))->setFlags({});
    updateButtons();
}

void QZTransitionFavoriteViewController::updateButtons()
{
    const auto transition = represented<QZTransition>();
    const auto preset = currentPreset();
    m_saveButton->setEnabled(transition && transitionController());
    // Compared by value: a stored duration of 1.0 against a shown 1.5 enables the button. The test
    // for a preset comes first and also guarantees that the transition is not null.
    m_overwriteButton->setEnabled(preset && *preset->transition() != *transition);
    m_renameButton->setEnabled(preset != nullptr);
    m_removeButton->setEnabled(preset != nullptr);

    // Clears the old mark first, so none remains when the transition has no preset. Setting the
    // row from code emits neither clicked nor activated, so choose() is not triggered.
    m_list->setCurrentRow(-1);
    for (int row = 0; preset && row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole) == preset->uuid())
            m_list->setCurrentRow(row);
    }
}

} // namespace qz
