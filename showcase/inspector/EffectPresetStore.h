#pragma once

#include <loupe/shell/LoupeEffectsPresetDataController.h>

namespace qz::showcase {

/// Keeps the effect presets for as long as the application runs, and applies them to the inspected cue.
class EffectPresetStore : public LoupeEffectsPresetDataController
{
public:
    using Preset = std::shared_ptr<QZEffectPreset>;

    EffectPresetStore(std::shared_ptr<QZEffectsController> controller, std::vector<Preset> presets);

    LoupeItemPtr observedItem() const override { return m_item.lock(); }
    void setObservedItem(const LoupeItemPtr &item) override { m_item = item; }

    std::vector<Preset> effectPresets() const override { return m_presets; }
    std::shared_ptr<QZEffectsController> currentEffectsController() const override { return m_controller; }
    std::vector<std::shared_ptr<QZEffect>> currentEffects() const override;
    std::optional<QUuid> selectedPresetUUID() const override;
    Preset selectedEffectPreset() const override;

    /// Choosing no preset leaves the effects as they are.
    void selectEffectsPreset(const Preset &preset) override;
    void removePresetAt(int index) override { m_presets.erase(m_presets.begin() + index); }
    void appendPreset(const Preset &preset) override { m_presets.push_back(preset); }

private:
    std::shared_ptr<QZEffectsController> m_controller;
    std::vector<Preset> m_presets;
    std::weak_ptr<LoupeItem> m_item;
};

} // namespace qz::showcase
