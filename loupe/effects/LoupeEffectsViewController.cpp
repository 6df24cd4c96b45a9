/*
 * Stacks the preset row and the effects stack in one scrolling view and gives the two their data
 * through separate setters. Both children exist from construction on, so the setters work before
 * the view has loaded; they join the scrolling stack only in viewDidLoad().
 */
#include <loupe/effects/LoupeEffectsPresetViewController.h>
#include <loupe/effects/LoupeEffectsViewController.h>
#include <loupe/shell/LoupeEffectsPresetDataController.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/flourish/QZEffectsStackViewController.h>

namespace qz {

LoupeEffectsViewController::LoupeEffectsViewController(QWidget *parent)
    : QZScrollStackViewController(parent)
    , m_effectsPreset(std::make_unique<LoupeEffectsPresetViewController>())
    , m_effectsStack(std::make_unique<QZEffectsStackViewController>())
{
    m_effectsStack->setAddButtonVisiblity(QZEffectsAddButtonVisibilityType::visible);
    setShowSeparators(false);
    // The two children work on different objects, which arrive through the setters below, so an
    // object represented here is not handed down to them.
    setPassRepresentedObject(false);
}

LoupeEffectsViewController::~LoupeEffectsViewController() = default;

void LoupeEffectsViewController::setEffectsController(std::shared_ptr<QZEffectsController> controller)
{
    m_effectsStack->setRepresentedObject(std::move(controller));
}

void LoupeEffectsViewController::setEffectsPresetDataController(
    std::shared_ptr<LoupeEffectsPresetDataController> controller)
{
    m_effectsPreset->setPresetDataObject(std::move(controller));
}

void LoupeEffectsViewController::viewDidLoad()
{
    QZScrollStackViewController::viewDidLoad();
    addChildViewController(m_effectsPreset.get(), false);
    addChildViewController(m_effectsStack.get(), false);
}

} // namespace qz
