#pragma once

#include <outside/flourish/QZTransitionController.h>
#include <platform/controls/Controller.h>

class QListWidget;
class QToolButton;

namespace qz {

/// A delegate that is also a QZDialogWindowControllerDelegate judges the names that the user types.
class FLOURISH_EXPORT QZTransitionFavoriteDelegate : public virtual Trackable
{
public:
    /// A favourite, just saved or chosen from the list, is to take the shown transition's place. This is a copy.
    virtual void createdNewFavoriteTransition(const std::shared_ptr<QZTransition> &transition) = 0;
    /// The preset has a new name or new settings.
    virtual void overwroteTransitionPreset(const std::shared_ptr<QZTransitionPreset> &preset) = 0;
    /// The preset of the shown transition has been deleted.
    virtual void removedFavoriteTransition(const std::shared_ptr<QZTransition> &transition) = 0;
    /// Whether to ask for a new favourite's name; otherwise it takes the transition's.
    virtual bool shouldShowRenamingWindow() const = 0;
};

/// Lists the favourites, saves its represented transition as one, and updates, renames or deletes the one it came from.
class FLOURISH_EXPORT QZTransitionFavoriteViewController : public Controller, public QZTransitionControllerClient
{
    Q_OBJECT

public:
    explicit QZTransitionFavoriteViewController(QWidget *parent = nullptr);

    void setDelegate(Weak<QZTransitionFavoriteDelegate> delegate) { m_delegate = std::move(delegate); }
    void setTransitionController(const std::shared_ptr<QZTransitionController> &controller) override;
    void setRepresentedObject(std::shared_ptr<QObject> object) override;

private:
    std::shared_ptr<QZTransitionPreset> currentPreset() const;
    void askForName(const char *titleKey, const QString &name, std::function<void(const QString &)> named);
    void choose(int row);
    void save();
    void saveAs(const QString &name);
    void overwrite();
    void rename();
    void remove();
    void reload();
    void updateButtons();

    QListWidget *m_list;
    QToolButton *m_saveButton;
    QToolButton *m_overwriteButton;
    QToolButton *m_renameButton;
    QToolButton *m_removeButton;
    Weak<QZTransitionFavoriteDelegate> m_delegate;
    Observations m_presetObservations;
    Observation m_transitionObservation;
};

} // namespace qz
