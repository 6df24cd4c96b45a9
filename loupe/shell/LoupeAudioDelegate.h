#pragma once

#include <loupe/shell/LoupeAudioOutput.h>
#include <platform/Weak.h>

namespace qz {

class QZMediaFill;

/// How the Audio tab reaches the host.
class LOUPE_EXPORT LoupeAudioDelegate : public virtual Trackable
{
public:
    /// In the column order of the routing matrix.
    virtual LoupeAudioOutputs availableAudioOutputs() = 0;
    /// Told after the channel settings or the routing of `mediaFill` were edited.
    virtual void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill) = 0;
};

} // namespace qz
