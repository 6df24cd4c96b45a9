#pragma once

#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZTransition.h>

namespace qz::showcase {

/// Proofkit's sample, after a few of our own.
QZTransitions sampleTransitions();
QZEffects sampleEffects();

std::vector<std::shared_ptr<QZEffectPreset>> sampleEffectPresets();

} // namespace qz::showcase
