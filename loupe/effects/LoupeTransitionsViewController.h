/*
 * Declares the panel that ties an item's transition to the views that show it and to the delegate
 * calls that change it. Setting the represented object starts an observation whose handler,
 * showTransition(), fills the lower views. The delegate methods come from the pop-up, the
 * favourites and the naming dialog.
 */
#pragma once

#include <folio/QZStackSubViewController.h>
#include <outside/flourish/QZTransitionCollectionViewController.h>
#include <outside/flourish/QZTransitionFavoriteViewController.h>
#include <outside/sundry/QZDialogWindowController.h>

class QLabel;

namespace qz {

class LoupeTransitionButtonViewController;
class QZTransitionDetailViewController;
class QZTransitionPreviewViewController;

/// The represented item's transition: the button that picks it and, while there is one, its preview, the favourites
/// and its variables.
class LoupeTransitionsViewController : public Controller,
                                       public QZStackSubViewController,
                                       public QZTransitionControllerClient,
                                       public QZTransitionCollectionDelegate,
                                       public QZTransitionFavoriteDelegate,
                                       public QZDialogWindowControllerDelegate
{
    Q_OBJECT

public:
    explicit LoupeTransitionsViewController(QWidget *parent = nullptr);

    // Refreshes the views before it returns, since the new observation reports at once.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    void setTransitionController(const std::shared_ptr<QZTransitionController> &controller) override;

    // Ignores the transition it is given, which arrives through the observation once it has been
    // written.
    void didSelectTransition(const std::shared_ptr<QZTransition> &transition) override;

    void createdNewFavoriteTransition(const std::shared_ptr<QZTransition> &transition) override;
    void overwroteTransitionPreset(const std::shared_ptr<QZTransitionPreset> &preset) override;
    void removedFavoriteTransition(const std::shared_ptr<QZTransition> &transition) override;
    bool shouldShowRenamingWindow() const override { return true; }

    // Accepts the dialog, or throws a QZDialogWindowControllerError if the cleaned name is empty
    // or belongs to another preset.
    void validate(const QString &name, QZDialogWindowController &dialog) override;
    void cancelNewItemWindowController(QZDialogWindowController &dialog) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTransition();
    void centreCaptionOnPreview();
    void reloadCollection();

    LoupeTransitionButtonViewController *m_popUp;
    QZTransitionPreviewViewController *m_preview;
    QZTransitionFavoriteViewController *m_favorites;
    QZTransitionDetailViewController *m_detail;
    // Holds the preview and the favourites, and is shown and hidden together with m_detail.
    QWidget *m_previewRow;
    // Kept level with the preview by its top margin alone, which is set again when the preview
    // moves or changes size.
    QLabel *m_previewCaption;
    // Its handler captures this panel, so it must not outlive it.
    Observation m_transitionObservation;
};

} // namespace qz
