#pragma once

#include <platform/NotificationCenter.h>

#include <QUuid>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qz {

/// An ordered store of one kind of QZPreset. Posts `Preset::presetsChanged` after every change of the list.
template<typename Preset>
class QZPresetController
{
public:
    const std::vector<std::shared_ptr<Preset>> &presets() const { return m_presets; }

    /// The first preset with this identity, or null.
    std::shared_ptr<Preset> preset(const std::optional<QUuid> &uuid) const
    {
        const auto found = std::ranges::find_if(m_presets, [&](const auto &preset) { return preset->uuid() == uuid; });
        return found == m_presets.end() ? nullptr : *found;
    }

    void append(std::shared_ptr<Preset> preset)
    {
        m_presets.push_back(preset);
        NotificationCenter::instance().post(Preset::presetsChanged, preset);
    }

    void remove(std::shared_ptr<Preset> preset)
    {
        if (std::erase(m_presets, preset) > 0)
            NotificationCenter::instance().post(Preset::presetsChanged, preset);
    }

private:
    std::vector<std::shared_ptr<Preset>> m_presets;
};

} // namespace qz
