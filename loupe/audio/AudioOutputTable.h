#pragma once

#include <loupe/shell/LoupeAudioDelegate.h>

#include <QHash>

namespace qz {

/// The host's outputs at one moment, so that a refresh asks for them once however many entries it looks up.
class AudioOutputTable
{
public:
    /// Empty without a delegate.
    explicit AudioOutputTable(LoupeAudioDelegate *delegate)
    {
        if (delegate)
            m_outputs = delegate->availableAudioOutputs();
        for (auto output = m_outputs.rbegin(); output != m_outputs.rend(); ++output)
            m_byIndex.insert((*output)->outputChannelIndex(), output->get());
    }

    int count() const { return int(m_outputs.size()); }
    const LoupeAudioOutput &at(int position) const { return *m_outputs[position]; }
    /// The first output with that channel index, or null.
    const LoupeAudioOutput *find(quint32 outputChannelIndex) const { return m_byIndex.value(outputChannelIndex); }
    /// Whether no earlier output has the same channel index. A later one stands for an output that the first already
    /// routes, so its column neither lights nor changes the routing.
    bool isFirstWithItsIndex(int position) const { return find(at(position).outputChannelIndex()) == &at(position); }

private:
    LoupeAudioOutputs m_outputs;
    QHash<quint32, const LoupeAudioOutput *> m_byIndex;
};

} // namespace qz
