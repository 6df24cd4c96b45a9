/*
 * Lays out one labelled row with the preset pop-up, which works on a plain pointer to the data
 * object while this controller shares ownership of it.
 */
#include <loupe/LoupeBundle.h>
#include <loupe/effects/LoupeEffectsPresetViewController.h>
#include <loupe/panels/LoupeForm.h>
#include <outside/flourish/QZEffectPresetPopUpButtonViewController.h>

namespace qz {

LoupeEffectsPresetViewController::LoupeEffectsPresetViewController(QWidget *parent)
    : Controller(parent)
    , m_presetPopUp(new QZEffectPresetPopUpButtonViewController)
{
    (new LoupeForm(this))->addRow(loupeBundle().text("QZ_EFFECT_PRESET_LABEL", "Effects Preset"), m_presetPopUp);
}

LoupeEffectsPresetViewController::~LoupeEffectsPresetViewController() = default;

void LoupeEffectsPresetViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    Controller::setRepresentedObject(std::move(object));
    // The parameter has been moved from by now, so the data object is taken from what the
    // controller represents.
    setPresetDataObject(represented<QZEffectPresetDataObject>());
}

void LoupeEffectsPresetViewController::setPresetDataObject(std::shared_ptr<QZEffectPresetDataObject> dataObject)
{
    m_dataObject = std::move(dataObject);
    m_presetPopUp->setEffectPresetDataObject(m_dataObject.get());
}

} // namespace qz
