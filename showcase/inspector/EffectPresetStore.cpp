/*
 * Ties the list of presets to the cue of the observed item. The cue stores only a preset's id, so
 * the selection is looked up in the list at each call.
 */
#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZEffectsController.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueProperties.h>
#include <showcase/inspector/EffectPresetStore.h>

namespace qz::showcase {

EffectPresetStore::EffectPresetStore(std::shared_ptr<QZEffectsController> controller, std::vector<Preset> presets)
    : m_controller(std::move(controller))
    , m_presets(std::move(presets))
{}

QZEffects EffectPresetStore::currentEffects() const
{
    return m_controller->effects();
}

std::optional<QUuid> EffectPresetStore::selectedPresetUUID() const
{
    const Preset preset = selectedEffectPreset();
    return preset ? std::optional(preset->uuid()) : std::nullopt;
}

EffectPresetStore::Preset EffectPresetStore::selectedEffectPreset() const
{
    const Cue *cue = cueOf(observedItem());
    // No cue, a cue without a preset and an id whose preset has been removed all end here without
    // a match, and so give null.
    const auto found = std::ranges::find(m_presets, cue ? cue->effectPreset() : std::nullopt, &QZPreset::uuid);
    return found == m_presets.end() ? nullptr : *found;
}

void EffectPresetStore::selectEffectsPreset(const Preset &preset)
{
    Cue *cue = cueOf(observedItem());
    if (!cue)
        return;
    // This announces changed effects while the cue still has the old ones; setEffects() announces
    // again if the preset's differ.
    cue->setEffectPreset(preset ? std::optional(preset->uuid()) : std::nullopt);
    if (preset)
        cue->setEffects(preset->effects());
}

} // namespace qz::showcase
