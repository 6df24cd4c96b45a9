/*
 * Gives the inspector's item classes a body that a test controls. ItemTraits holds the plain
 * fields, TestItem joins them to one of the shell's item classes and answers its virtual methods
 * from them, and TestItemWithEffects adds a list of effects. Media values are kept as Qt
 * properties of the item and found through keyPath(), so a test and a panel can read and write the
 * same value.
 */
#pragma once

#include <figura/media/QZMediaFill.h>
#include <loupe/shell/LoupeMediaItems.h>
#include <platform/UndoManager.h>
#include <platform/controls/Controller.h>

#include <map>

namespace qz::test {

/// The tags of a test item's playback behaviours.
enum PlaybackTag { stopTag = 10, loopForCountTag = 11, loopForTimeTag = 12 };

/// What a test can change about an item. The item also owns its fill, and lends it `undo`.
struct ItemTraits : QZMediaFillParent
{
    LoupeItemContentType type = LoupeItemContentType::audio;
    bool valid = true;
    bool endBehaviorShown = true;
    LoupeItems subitems;
    QImage fallbackThumbnail;
    /// At first, every property lives in a dynamic property of its own name.
    std::map<LoupeItemMediaProperty, QString> keyPaths;
    // Null at first, so undoManager() returns null until a test sets one. The item does not own
    // it.
    UndoManager *undo = nullptr;

    UndoManager *undoManager() const override { return undo; }
    QUrl documentRelativeBaseURL() const override { return {}; }

protected:
    void defineProperties(QObject &item);
};

// Base has to be a QObject class with a default constructor, as the constructor below passes it
// nothing.
template<typename Base>
class TestItem : public Base, public ItemTraits
{
public:
    TestItem(LoupeItemContentType contentType, const QString &name)
    {
        type = contentType;
        defineProperties(*this);
        // Has to follow defineProperties(), which sets an empty name.
        this->setProperty("name", name);
    }

    std::shared_ptr<QZMediaFill> fill() const
    {
        // While the property still holds its first value, a null pointer, this is an empty
        // shared_ptr.
        return this->property("mediaFill").template value<std::shared_ptr<QZMediaFill>>();
    }

    void setFill(const std::shared_ptr<QZMediaFill> &fill)
    {
        // The owner is set first, so that the fill already knows its item when the property
        // changes. A null fill has no owner to set.
        if (fill)
            fill->setOwner(this);
        this->setProperty("mediaFill", QVariant::fromValue(fill));
    }

    LoupeItems childItems() const override { return subitems; }
    QString name() const override { return this->property("name").toString(); }
    bool isValid() const override { return valid; }
    QImage defaultThumbnail() const override { return fallbackThumbnail; }
    LoupeItemContentType contentType() const override { return type; }

    std::optional<QString> keyPath(LoupeItemMediaProperty property) const override
    {
        // Erasing an entry from keyPaths makes the item one without that property.
        const auto found = keyPaths.find(property);
        return found == keyPaths.end() ? std::nullopt : std::optional(found->second);
    }

    std::vector<LoupeItemOption> options(LoupeItemMediaProperty property) const override
    {
        if (property == LoupeItemMediaProperty::playbackBehavior)
            return {{"Stop", stopTag}, {"Loop for Count", loopForCountTag}, {"Loop for Time", loopForTimeTag}};
        return {{"Hold Last Frame", 0}, {"Fade to Black", 5}};
    }

    // The tag decides which loop settings show: 10 shows none of these three, 11 the count and the
    // soft loop, 12 the time and the soft loop.
    bool showsEndBehaviorLoopTime() const override { return this->property("playbackBehavior") == int(loopForTimeTag); }
    bool showsPlaybackLoopCount() const override { return this->property("playbackBehavior") == int(loopForCountTag); }
    bool showsSoftLoop() const override { return this->property("playbackBehavior") != int(stopTag); }
    bool showsEndBehavior() const override { return endBehaviorShown; }
    int playbackBehaviorLoopTimeTag() const override { return loopForTimeTag; }
    int playbackBehaviorTimesToLoopTag() const override { return loopForCountTag; }
};

/// Keeps a list of effects and announces each change through the property "effects".
template<typename Base>
class TestItemWithEffects : public TestItem<Base>
{
public:
    using Effects = QZObservedEffectsReceiving::Effects;
    using Effect = Effects::value_type;
    using TestItem<Base>::TestItem;

    Effects effects() const override { return m_effects; }
    void setAllEffects(const Effects &effects) override
    {
        m_effects = effects;
        announce();
    }
    void insertEffect(const Effect &effect, int index) override { insertEffects({effect}, {index}); }
    void insertEffects(const Effects &effects, const std::vector<int> &indexes) override
    {
        // Each index is a place in the list as it stands after the earlier insertions, so
        // ascending indexes are places in the finished list. Inserting X and Y at {0, 2} into A, B
        // gives X, A, B and then X, A, Y, B.
        for (std::size_t i = 0; i < indexes.size(); ++i)
            m_effects.insert(m_effects.begin() + indexes[i], effects[i]);
        announce();
    }
    void removeEffectAt(int index) override { removeEffectsAt({index}); }
    void removeEffectsAt(const std::vector<int> &indexes) override
    {
        // Goes from the back so that an erasure does not shift the places still to come; the
        // indexes must be ascending. Removing {0, 2} from X, A, Y, B erases Y, then X, and leaves
        // A, B.
        for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
            m_effects.erase(m_effects.begin() + *index);
        announce();
    }
    void replaceEffectAt(int index, const Effect &effect) override { replaceEffectsAt({index}, {effect}); }
    void replaceEffectsAt(const std::vector<int> &indexes, const Effects &effects) override
    {
        for (std::size_t i = 0; i < indexes.size(); ++i)
            m_effects[indexes[i]] = effects[i];
        announce();
    }
    void removeAllEffects() override { setAllEffects({}); }
    void effectEnabled(const Effect &) override { announce(); }
    void effectDisabled(const Effect &) override { announce(); }

private:
    // The number is a new one each time, so the property's value changes even where the list stays
    // the same, as in effectEnabled(). The list itself must be updated before this, since
    // observers may read it at once.
    void announce() { this->setProperty("effects", ++m_revision); }

    Effects m_effects;
    int m_revision = 0;
};

using TestImageItem = TestItemWithEffects<LoupeImageItem>;
using TestVideoItem = TestItemWithEffects<LoupeVideoItem>;
using TestLiveVideoItem = TestItemWithEffects<LoupeLiveVideoItem>;
using TestAudioItem = TestItem<LoupeItem>;

class TestCustomItem : public TestItem<LoupeCustomItem>
{
public:
    explicit TestCustomItem(const QString &name)
        : TestItem(LoupeItemContentType::custom, name)
    {}

    // The page is a member, so the pointer is good only as long as the item lives.
    Controller *viewController() override { return &page; }

    Controller page;
};

/// "still.png", 1920 × 1080. None of these files exists.
std::shared_ptr<TestImageItem> makeImageItem(const QString &name = "Image");
/// "clip.mov": 1920 × 1080, 10 seconds at 25 frames a second, two audio channels.
std::shared_ptr<TestVideoItem> makeVideoItem(const QString &name = "Video");
/// "song.wav": 90 seconds, two audio channels.
std::shared_ptr<TestAudioItem> makeAudioItem(const QString &name = "Audio");
/// A fill whose device is makeCamera(), without audio channels.
std::shared_ptr<TestLiveVideoItem> makeLiveVideoItem(const QString &name = "Live");
std::shared_ptr<TestCustomItem> makeCustomItem(const QString &name = "Cue", const LoupeItems &children = {});

/// Model "Studio Cam", with the formats 1920 × 1080 at 59.94, which is chosen, and 1280 × 720 at 50.
std::shared_ptr<QZVideoInputDevice> makeCamera(const QString &name = "Camera", const QString &uniqueID = "camera-1");

} // namespace qz::test
