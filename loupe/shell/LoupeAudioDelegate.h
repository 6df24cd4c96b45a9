#pragma once

#include <loupe/shell/LoupeAudioOutput.h>
#include <platform/Weak.h>

namespace qz {

class QZMediaFill;

/// How the Audio tab reaches the host.
class LOUPE_EXPORT LoupeAudioDelegate : public virtual Trackable
{
public:
    /// In the column order of the routing matrix, none of them null. Asked at every refresh; the list is not kept.
    virtual LoupeAudioOutputs availableAudioOutputs() = 0;
    /// Told when a channel of `mediaFill` is first shown, and after its settings or routing were written. One edit
    /// may bring several calls; the last carries the final state.
    virtual void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill) = 0;
};

} // namespace qz
