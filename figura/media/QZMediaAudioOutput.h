#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>
#include <platform/Identity.h>

#include <QUuid>

#include <memory>
#include <optional>

namespace qz {

/// One routing entry of a media channel. Its changes are neither observable nor undoable.
class FIGURA_EXPORT QZMediaAudioOutput
{
public:
    explicit QZMediaAudioOutput(const QUuid &uuid = makeUuid(), std::optional<quint32> selectedOutputChannelIndex = {});

    static std::shared_ptr<QZMediaAudioOutput> fromProtoData(const wire::Media_Audio_Channel_Output &message);
    /// An index too large for the message is written as routed nowhere.
    wire::Media_Audio_Channel_Output protoData() const;

    QUuid uuid() const { return m_uuid; }
    void setUuid(const QUuid &uuid) { m_uuid = uuid; }

    /// The host's output channel that the entry plays on; none routes nowhere.
    std::optional<quint32> selectedOutputChannelIndex() const { return m_selectedOutputChannelIndex; }
    void setSelectedOutputChannelIndex(std::optional<quint32> index) { m_selectedOutputChannelIndex = index; }

private:
    QUuid m_uuid;
    std::optional<quint32> m_selectedOutputChannelIndex;
};

} // namespace qz
