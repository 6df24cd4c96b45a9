#pragma once

#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZTransition.h>

namespace qz::showcase {

/// A few of our own, and Proofkit's sample apart from them as a test fixture.
QZTransitions sampleTransitions();
QZEffects sampleEffects();

/// New copies of the look that the sample image opens with.
QZEffects sampleImageEffects();

std::vector<std::shared_ptr<QZEffectPreset>> sampleEffectPresets();

} // namespace qz::showcase
