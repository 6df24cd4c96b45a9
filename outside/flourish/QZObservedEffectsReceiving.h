#pragma once

#include <outside/flourish/Export.h>
#include <platform/Weak.h>

#include <memory>
#include <vector>

namespace qz {

class QZEffect;

/// Holds the list of effects that a QZEffectsController edits.
///
/// A receiver that is a QObject announces changes of the list through a property named "effects". Index lists are
/// ascending and as long as the effects that go with them.
class FLOURISH_EXPORT QZObservedEffectsReceiving : public virtual Trackable
{
public:
    using Effects = std::vector<std::shared_ptr<QZEffect>>;

    virtual Effects effects() const = 0;
    virtual void setAllEffects(const Effects &effects) = 0;
    virtual void insertEffect(const std::shared_ptr<QZEffect> &effect, int index) = 0;
    virtual void insertEffects(const Effects &effects, const std::vector<int> &indexes) = 0;
    virtual void removeEffectAt(int index) = 0;
    virtual void removeEffectsAt(const std::vector<int> &indexes) = 0;
    virtual void replaceEffectAt(int index, const std::shared_ptr<QZEffect> &effect) = 0;
    virtual void replaceEffectsAt(const std::vector<int> &indexes, const Effects &effects) = 0;
    virtual void removeAllEffects() = 0;

    /// Told after the user switched one of the effects on or off.
    virtual void effectEnabled(const std::shared_ptr<QZEffect> &effect) = 0;
    virtual void effectDisabled(const std::shared_ptr<QZEffect> &effect) = 0;
};

} // namespace qz
