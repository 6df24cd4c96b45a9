#pragma once

#include <loupe/shell/LoupeAudioOutput.h>

namespace qz {
class QZMediaFill;
} // namespace qz

/// Status lines for the settings that the showcase keeps but does not carry out.
namespace qz::showcase {

class Cue;

QString timingReport(const Cue &cue);
QString renderingReport(const Cue &cue);
/// For a recording.
QString fadeReport(const Cue &cue);
/// For a fill with sound.
QString routingReport(const QZMediaFill &fill, const LoupeAudioOutputs &outputs);

} // namespace qz::showcase
