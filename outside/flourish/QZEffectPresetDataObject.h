#pragma once

#include <outside/flourish/Export.h>
#include <platform/Weak.h>

#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace qz {

class QZEffect;
class QZEffectPreset;
class QZEffectsController;

/// The saved effect presets that an effect preset pop-up lists, and the effects that they apply to.
class FLOURISH_EXPORT QZEffectPresetDataObject : public virtual Trackable
{
public:
    virtual std::vector<std::shared_ptr<QZEffectPreset>> effectPresets() const = 0;
    virtual std::vector<std::shared_ptr<QZEffect>> currentEffects() const = 0;
    virtual std::optional<QUuid> selectedPresetUUID() const = 0;
    virtual std::shared_ptr<QZEffectPreset> selectedEffectPreset() const = 0;
    virtual std::shared_ptr<QZEffectsController> currentEffectsController() const = 0;

    /// Applies `preset` to the current effects; null chooses no preset.
    virtual void selectEffectsPreset(const std::shared_ptr<QZEffectPreset> &preset) = 0;
    virtual void removePresetAt(int index) = 0;
    virtual void appendPreset(const std::shared_ptr<QZEffectPreset> &preset) = 0;
};

} // namespace qz
