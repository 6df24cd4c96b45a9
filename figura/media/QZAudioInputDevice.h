/*
 * Holds four values that are given at construction and have no setters, with conversion to and
 * from a message and a copy on the heap.
 */
#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QString>

#include <memory>

namespace qz {

/// The description of an audio capture device that the host found.
class FIGURA_EXPORT QZAudioInputDevice
{
public:
    // The values are stored as given; an empty name or a count of zero is accepted.
    QZAudioInputDevice(const QString &name, const QString &uniqueID, const QString &modelID, quint64 channelCount);

    static std::shared_ptr<QZAudioInputDevice> fromProtoData(const wire::Media_AudioDevice &message);
    wire::Media_AudioDevice protoData() const;

    std::shared_ptr<QZAudioInputDevice> copy() const;

    QString name() const { return m_name; }
    QString uniqueID() const { return m_uniqueID; }
    QString modelID() const { return m_modelID; }
    quint64 channelCount() const { return m_channelCount; }

private:
    QString m_name;
    QString m_uniqueID;
    QString m_modelID;
    quint64 m_channelCount;
};

} // namespace qz
