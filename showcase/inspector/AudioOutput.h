/*
 * Describes one audio output by a title and channel fixed at construction, so a later rename shows
 * only in objects made afterwards.
 */
#pragma once

#include <loupe/shell/LoupeAudioOutput.h>

namespace qz::showcase {

class AudioOutput : public LoupeAudioOutput
{
public:
    AudioOutput(const QString &title, std::uint32_t channel)
        : m_title(title)
        , m_channel(channel)
    {}

    QString title() const override { return m_title; }
    std::uint32_t outputChannelIndex() const override { return m_channel; }

private:
    QString m_title;
    std::uint32_t m_channel;
};

} // namespace qz::showcase
