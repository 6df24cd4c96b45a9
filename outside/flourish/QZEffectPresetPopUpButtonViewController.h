/*
 * Declares a pop-up button that is also the delegate of the name dialog it opens, and that reads
 * its presets through a weakly held data object.
 */
#pragma once

#include <outside/flourish/QZEffectPresetDataObject.h>
#include <outside/sundry/QZCustomPopUpButtonViewController.h>
#include <outside/sundry/QZDialogWindowController.h>
#include <platform/Observation.h>

namespace qz {

/// Chooses, saves and deletes effect presets. Its title is the chosen preset's name, with "*" once the effects differ.
class FLOURISH_EXPORT QZEffectPresetPopUpButtonViewController : public QZCustomPopUpButtonViewController,
                                                                public QZDialogWindowControllerDelegate
{
    Q_OBJECT

public:
    using QZCustomPopUpButtonViewController::QZCustomPopUpButtonViewController;

    /// Held weakly.
    QZEffectPresetDataObject *effectPresetDataObject() const { return m_data; }
    void setEffectPresetDataObject(QZEffectPresetDataObject *dataObject);

    void updatePopUpButton() override;

    // Throws a QZDialogWindowControllerError for an empty name or one already in use, and accepts
    // the dialog otherwise.
    void validate(const QString &name, QZDialogWindowController &dialog) override;
    void cancelNewItemWindowController(QZDialogWindowController &dialog) override;

protected:
    // Null without a data object, otherwise a new menu with this controller as its parent.
    QMenu *popUpMenu() override;
    void viewWillAppear() override;

private:
    void choose(const std::shared_ptr<QZEffectPreset> &preset);
    void saveAs(const QString &name);
    void removeSelectedPreset();

    Weak<QZEffectPresetDataObject> m_data;
    Observation m_controllerObservation;
    // One connection for each current effect, made only while a preset is selected.
    Observations m_effectObservations;
};

} // namespace qz
