#pragma once

#include <QSize>

#include <atomic>

namespace qz {

/// Counts the times that the pictures or frames of files are decoded to be shown by those it is handed to: a
/// MediaPictureReader, or whatever owns one and passes it on. Only reads made for them count, on whatever thread, so a
/// caller that must know how often its reader read is not misled by reads of the same file elsewhere.
class MediaReadCounter
{
public:
    quint64 reads() const { return m_reads; }
    void countRead() { ++m_reads; }

    /// The size at which the decoder gave the last frame that a reader told of, before it was scaled; empty before
    /// the first.
    QSize lastDecodedSize() const
    {
        const quint64 packed = m_lastDecodedSize;
        return {int(qint32(packed >> 32)), int(qint32(packed))};
    }
    void noteDecodedSize(QSize size)
    {
        m_lastDecodedSize = quint64(quint32(size.width())) << 32 | quint32(size.height());
    }

private:
    std::atomic<quint64> m_reads = 0;
    std::atomic<quint64> m_lastDecodedSize = 0;
};

} // namespace qz
