/*
 * Shows an item's transition as a form: a pop-up button, then a preview, the favourites and the
 * detail controls, which are hidden while there is no valid transition. An observation of the item
 * drives showTransition(), which hands the transition to the three lower views. The pop-up and the
 * favourites report back through delegate methods that prepare the preview, write the item or
 * reload the grid. Names typed for a preset pass through validate().
 */
#include <loupe/LoupeBundle.h>
#include <loupe/effects/ItemTransition.h>
#include <loupe/effects/LoupeTransitionButtonViewController.h>
#include <loupe/effects/LoupeTransitionsViewController.h>
#include <loupe/panels/LoupeForm.h>
#include <outside/flourish/QZTransitionDetailViewController.h>
#include <outside/flourish/QZTransitionPreviewViewController.h>
#include <outside/sundry/ShownNames.h>
#include <platform/controls/Controls.h>

#include <QEvent>
#include <QLabel>

namespace qz {
namespace {

// Paints the recess in place of the base class's own painting, which is not called.
class RecessedDetail : public QZTransitionDetailViewController
{
protected:
    void paintEvent(QPaintEvent *) override { paintRecess(this); }
};

} // namespace

LoupeTransitionsViewController::LoupeTransitionsViewController(QWidget *parent)
    : Controller(parent)
    , m_popUp(new LoupeTransitionButtonViewController)
    , m_preview(new QZTransitionPreviewViewController)
    , m_favorites(new QZTransitionFavoriteViewController)
    , m_detail(new RecessedDetail)
{
    m_popUp->setDelegate(this);
    m_preview->setPlayable(true);
    m_favorites->setDelegate(this);
    m_detail->setMinimumLabelWidthEnabled(true);
    m_detail->setTransitionDefault(false);

    auto *previewAndFavorites = new QWidget;
    auto *row = new QHBoxLayout(previewAndFavorites);
    row->setContentsMargins({});
    row->setSpacing(defaultSiblingSpacing);
    // The stretch factors share the width 4 to 5, as far as the widgets' size limits allow: 450
    // pixels without the spacing become 200 and 250.
    row->addWidget(m_preview, 4, Qt::AlignTop);
    row->addWidget(m_favorites, 5);

    auto *form = new LoupeForm(this);
    form->addRow(loupeBundle().text("QZ_TRANSITIONS", "Transitions"), m_popUp);
    m_previewRow = form->addRow(loupeBundle().text("QZ_TRANSITION_PREVIEW", "Transition Preview"), previewAndFavorites,
                                Qt::AlignTop);
    m_previewCaption = form->lastCaption();
    form->addWidget(m_detail);
    m_previewRow->hide();
    m_detail->hide();

    // The favourites may be taller than the preview, so the caption is placed by the preview alone.
    m_preview->installEventFilter(this);
}

bool LoupeTransitionsViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        centreCaptionOnPreview();
    // The event is only watched here; whether it goes on to the preview is left to the base class.
    return Controller::eventFilter(watched, event);
}

void LoupeTransitionsViewController::centreCaptionOnPreview()
{
    // Subtracting the caption's position gives the preview's top as seen from the caption. With
    // the preview at 10, the caption at 4, a preview height of 100 and a text height of 16, the
    // top margin becomes 6 + 42 = 48. The lower bound of 0 applies when the preview is too small
    // or too high up for the text to be centred on it.
    const int previewTop = m_preview->mapTo(m_previewRow, QPoint()).y() - m_previewCaption->y();
    const int textHeight = m_previewCaption->fontMetrics().height();
    m_previewCaption->setContentsMargins(0, std::max(0, previewTop + (m_preview->height() - textHeight) / 2), 0, 0);
}

void LoupeTransitionsViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // The old observation ends first, so a change of the previous item cannot run showTransition()
    // during the switch. The new one comes last because it calls its handler at once, and that
    // reads representedObject().
    m_transitionObservation.reset();
    Controller::setRepresentedObject(object);
    m_popUp->setRepresentedObject(object);
    m_transitionObservation = ItemTransition(object).observe([this] { showTransition(); });
}

void LoupeTransitionsViewController::setTransitionController(const std::shared_ptr<QZTransitionController> &controller)
{
    QZTransitionControllerClient::setTransitionController(controller);
    m_popUp->setTransitionController(controller);
    m_preview->setTransitionController(controller);
    m_detail->setTransitionController(controller);
    m_favorites->setTransitionController(controller);
}

void LoupeTransitionsViewController::didSelectTransition(const std::shared_ptr<QZTransition> &)
{
    // The pop-up calls this before it writes the pick, so the preview is ready to play when the
    // observation hands it the new transition.
    m_preview->setShouldPlayOnTransitionChange(true);
}

void LoupeTransitionsViewController::createdNewFavoriteTransition(const std::shared_ptr<QZTransition> &transition)
{
    const ItemTransition current(representedObject());
    // The new transition must not be null. If the item already holds it, neither the item nor the
    // grid is touched.
    if (uuidOf(current.valid()) == transition->uuid())
        return;
    current.set(transition);
    // Reloading comes before selecting, so that the grid can already contain the new favourite.
    reloadCollection();
    m_popUp->collectionViewController()->selectTransition(transition, true);
}

void LoupeTransitionsViewController::overwroteTransitionPreset(const std::shared_ptr<QZTransitionPreset> &)
{
    reloadCollection();
}

void LoupeTransitionsViewController::removedFavoriteTransition(const std::shared_ptr<QZTransition> &transition)
{
    reloadCollection();
    m_popUp->collectionViewController()->selectTransition(transition, true);
}

void LoupeTransitionsViewController::validate(const QString &typed, QZDialogWindowController &dialog)
{
    // Compared as it will be kept. A blank name would list as an empty row and title the pop-up with nothing.
    const QString name = cleanedName(typed);
    // Both errors leave before done() is reached, so the dialog is accepted only with a name that
    // passes the checks.
    if (name.isEmpty())
        throw QZDialogWindowControllerError::invalidName;
    if (const auto controller = transitionController()) {
        const auto transition = ItemTransition(representedObject()).valid();
        for (const auto &preset : controller->transitionPresetController().presets()) {
            // The preset that the item's transition belongs to is left out, so its own name can be
            // entered again. Without a valid transition, a match with any preset counts as a
            // duplicate.
            const bool isOwnPreset = transition && preset->uuid() == transition->favoriteUUID();
            if (!isOwnPreset && preset->name() == name)
                throw QZDialogWindowControllerError::duplicateName;
        }
    }
    dialog.done(QDialog::Accepted);
}

void LoupeTransitionsViewController::cancelNewItemWindowController(QZDialogWindowController &dialog)
{
    dialog.done(QDialog::Rejected);
}

void LoupeTransitionsViewController::showTransition()
{
    const auto transition = ItemTransition(representedObject()).valid();
    // Null is passed on too, so the hidden views do not go on representing the previous
    // transition.
    m_preview->setRepresentedObject(transition);
    m_detail->setRepresentedObject(transition);
    m_favorites->setRepresentedObject(transition);
    m_previewRow->setVisible(transition != nullptr);
    m_detail->setVisible(transition != nullptr);
}

void LoupeTransitionsViewController::reloadCollection()
{
    // The categories are brought up to date first, as the grid is reloaded right after.
    if (const auto controller = transitionController())
        controller->updateTransitionCategories();
    m_popUp->collectionViewController()->reloadData();
}

} // namespace qz
