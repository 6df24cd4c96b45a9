#pragma once

#include <QtGlobal>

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

private:
    std::atomic<quint64> m_reads = 0;
};

} // namespace qz
