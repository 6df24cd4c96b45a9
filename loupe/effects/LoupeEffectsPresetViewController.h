#pragma once

#include <folio/QZStackSubViewController.h>
#include <platform/controls/Controller.h>

namespace qz {

class QZEffectPresetDataObject;
class QZEffectPresetPopUpButtonViewController;

/// The row at the top of the Effects tab that chooses one of the host's presets.
class LoupeEffectsPresetViewController : public Controller, public QZStackSubViewController
{
    Q_OBJECT

public:
    explicit LoupeEffectsPresetViewController(QWidget *parent = nullptr);
    ~LoupeEffectsPresetViewController() override;

    /// Feeds the pop-up if the object is a QZEffectPresetDataObject, and otherwise leaves it without data.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    /// The same for a data object that need not be a QObject.
    void setPresetDataObject(std::shared_ptr<QZEffectPresetDataObject> dataObject);

private:
    QZEffectPresetPopUpButtonViewController *m_presetPopUp;
    std::shared_ptr<QZEffectPresetDataObject> m_dataObject;
};

} // namespace qz
