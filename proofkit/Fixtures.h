#pragma once

#include <outside/flourish/QZEffect.h>
#include <outside/flourish/QZTransition.h>
#include <proofkit/Export.h>

/// Samples for a host's tests and demonstrations. Every call builds new objects, with new identities.
namespace qz {

/// A variable of this kind without a parent; the integer one for a value that is no kind.
PROOFKIT_EXPORT std::shared_ptr<QZEffectVariable>
testVariable(QZEffectVariableType type = QZEffectVariableType::integer);

/// A valid transition with the integer and direction samples.
PROOFKIT_EXPORT std::shared_ptr<QZTransition> testTransition();

/// An effect with one sample variable of each kind.
PROOFKIT_EXPORT std::shared_ptr<QZEffect> testEffect();

} // namespace qz
