#pragma once

#include <loupe/Export.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qz {

/// One of the host's logical output channels.
class LOUPE_EXPORT LoupeAudioOutput
{
public:
    virtual ~LoupeAudioOutput() = default;

    virtual QString title() const = 0;
    /// The number that a media channel's routing entry stores in order to play on this output.
    virtual std::uint32_t outputChannelIndex() const = 0;
};

using LoupeAudioOutputs = std::vector<std::shared_ptr<LoupeAudioOutput>>;

} // namespace qz
