/*
 * Adds effects to a cue's item by passing them through to the cue, which holds the only list. Each
 * edit copies that list, changes the copy and assigns it whole through setAllEffects(), so an edit
 * of several effects reaches the cue as one change. When the cue reports a change, the item
 * touches a property for observers.
 */
#pragma once

#include <loupe/shell/LoupeMediaItems.h>
#include <showcase/inspector/CueItem.h>

namespace qz::showcase {

/// The item of a cue that has a picture, and so takes effects.
template<typename Base, LoupeItemContentType Type>
class VisualCueItem : public CueItem<Base, Type>
{
public:
    using Effect = std::shared_ptr<QZEffect>;

    // The number rises with each change because Qt reports no change when a dynamic property is
    // set to the value it already has.
    explicit VisualCueItem(std::unique_ptr<Cue> cue)
        : CueItem<Base, Type>(std::move(cue))
    {
        // The effects controller observes a property of this name, whatever its value.
        QObject::connect(&this->cue(), &Cue::effectsChanged, this,
                         [this] { this->setProperty("effects", ++m_revision); });
    }

    QZEffects effects() const override { return this->cue().effects(); }
    void setAllEffects(const QZEffects &effects) override { this->cue().setEffects(effects); }

    // Needs an effect for each index. The indexes count in the list as it grows: X and Y put into
    // A, B at 0 and 2 give X, A, Y, B.
    void insertEffects(const QZEffects &inserted, const std::vector<int> &indexes) override
    {
        QZEffects list = effects();
        for (auto effect = inserted.begin(); const int index : indexes)
            list.insert(list.begin() + index, *effect++);
        setAllEffects(list);
    }

    // Pairs the indexes with the replacements in order, so there must be at least as many
    // replacements, and each index must lie within the list.
    void replaceEffectsAt(const std::vector<int> &indexes, const QZEffects &replacements) override
    {
        QZEffects list = effects();
        for (auto effect = replacements.begin(); const int index : indexes)
            list[index] = *effect++;
        setAllEffects(list);
    }

    // Empties the slots first and closes the gaps afterwards, so the indexes stay valid in any
    // order: removing 0 and 1 from A, B, C leaves C.
    void removeEffectsAt(const std::vector<int> &indexes) override
    {
        QZEffects list = effects();
        for (const int index : indexes)
            list[index].reset();
        std::erase(list, nullptr);
        setAllEffects(list);
    }

    void insertEffect(const Effect &effect, int index) override { insertEffects({effect}, {index}); }
    void replaceEffectAt(int index, const Effect &effect) override { replaceEffectsAt({index}, {effect}); }
    void removeEffectAt(int index) override { removeEffectsAt({index}); }
    void removeAllEffects() override { setAllEffects({}); }

    // The effect has changed already; assigning the same list makes that an undo step.
    void effectEnabled(const Effect &) override { setAllEffects(effects()); }
    void effectDisabled(const Effect &) override { setAllEffects(effects()); }

private:
    int m_revision = 0;
};

using ImageItem = VisualCueItem<LoupeImageItem, LoupeItemContentType::image>;
using VideoItem = VisualCueItem<LoupeVideoItem, LoupeItemContentType::video>;
using LiveVideoItem = VisualCueItem<LoupeLiveVideoItem, LoupeItemContentType::liveVideo>;

} // namespace qz::showcase
