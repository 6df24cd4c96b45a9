/*
 * Puts the current settings of a cue or a fill into one translated line per report. Nothing is
 * remembered between calls, so a line is only as fresh as the last call for it. Routing is worked
 * out by comparing each channel of the fill with each output by channel index.
 */
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueReports.h>

namespace qz::showcase {
namespace {

QString listed(const QStringList &parts)
{
    return parts.isEmpty() ? Cue::tr("none") : parts.join(", ");
}

bool playsOn(const QZMediaAudioChannel &channel, const LoupeAudioOutput &output, bool isCustomMapping)
{
    // Without a custom mapping a channel plays on the output with its own index, such as channel 1
    // on output 1. With one, its chosen outputs decide, and any count above zero means yes.
    if (!isCustomMapping)
        return channel.index() == output.outputChannelIndex();
    return std::ranges::count(channel.audioOutputs(), output.outputChannelIndex(),
                              &QZMediaAudioOutput::selectedOutputChannelIndex);
}

} // namespace

QString timingReport(const Cue &cue)
{
    QStringList parts{Cue::tr("delay %1 s").arg(cue.delay())};
    // A fill without audio file properties is a picture or a live source. Soft loop can stay
    // switched on under PlayOnce, where it has no effect, so it is left out there.
    if (!cue.fill()->audioFileProperties())
        parts << Cue::tr("on screen for %1 s").arg(cue.holdTime());
    else if (cue.softLoop() && cue.playback() != Cue::PlayOnce)
        parts << Cue::tr("soft loop");
    return Cue::tr("Timing (not previewed): %1").arg(listed(parts));
}

QString renderingReport(const Cue &cue)
{
    QStringList effects;
    for (const auto &effect : cue.effects())
        effects << effect->name();
    return Cue::tr("Transition and effects (not rendered): %1; %2")
        .arg(cue.transition() ? cue.transition()->name() : Cue::tr("default"), listed(effects));
}

QString fadeReport(const Cue &cue)
{
    const auto transport = cue.fill()->audioFileProperties();
    QStringList fades;
    if (transport->shouldFadeIn())
        fades << Cue::tr("in %1 s").arg(transport->fadeInDuration());
    if (transport->shouldFadeOut())
        fades << Cue::tr("out %1 s").arg(transport->fadeOutDuration());
    return Cue::tr("Fades (not mixed): %1").arg(listed(fades));
}

QString routingReport(const QZMediaFill &fill, const LoupeAudioOutputs &outputs)
{
    const auto audio = fill.audioProperties();
    QStringList channels;
    // A channel whose output was removed matches no title and reads "none". A full entry looks
    // like "Left → Main, Monitor (-6 dB, solo)".
    for (const QZMediaAudioChannelPtr &channel : audio->audioChannels()) {
        QStringList titles;
        for (const auto &output : outputs) {
            if (playsOn(*channel, *output, audio->isCustomMapping()))
                titles << output->title();
        }
        const QString level = channel->isMuted() ? Cue::tr("muted") : Cue::tr("%1 dB").arg(channel->volume());
        // Passing all four texts in one call fills the places in a single pass, so a "%1" inside a
        // channel name or an output title stays as typed.
        channels << Cue::tr("%1 → %2 (%3%4)")
                        .arg(channel->displayName(), listed(titles), level,
                             channel->isSoloEnabled() ? Cue::tr(", solo") : QString());
    }
    return Cue::tr("Routing (not mixed): %1").arg(channels.join("; "));
}

} // namespace qz::showcase
