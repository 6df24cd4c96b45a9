/*
 * Checks what an edit to the media model does beyond storing a value: which undo step it
 * registers, under what name, and which observers hear of it. Fills passed through owned() report
 * to the fixture's undo manager, and the tests then undo and redo to compare both ends of a step.
 * Because that history is shared within a test, it is emptied or its group closed where the next
 * edit has to stand alone. The later tests cover display modes and scaling, which need no fill.
 */
#include <figura/tests/media/MediaFixture.h>
#include <outside/wireform/media.pb.h>
#include <platform/KeyPath.h>

#include <QSignalSpy>

namespace qz {
namespace {

using namespace test;
using MediaPropertiesTest = MediaTest;
using Type = QZMediaFillType;

// Devices made here differ in name alone, so a comparison of two of them turns on the name. The
// final 2 is the index of the chosen format within the common size modes.
std::shared_ptr<QZVideoInputDevice> makeDevice(const QString &name)
{
    return std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::av, name, "id", "model",
                                                QZDisplayMode::commonSizeModes(), 2);
}

TEST_F(MediaPropertiesTest, EditsByKeyPathAreObservedUndoneAndRedone)
{
    const struct
    {
        const char *keyPath;
        QVariant value;
        const char *name;
        // Whether setting the value that is already there still registers an undo step. The
        // properties marked false skip the step, but their observers are told all the same.
        bool recordsEqualValue = true;
    } cases[] = {
        {"imageProperties.scaleBehavior", 3, "Set Scale Behavior", false},
        {"imageProperties.scaleAlignment", 8, "Set Scale Alignment", false},
        {"imageProperties.isFlippedHorizontally", true, "Set Flipped Horizontally", false},
        {"imageProperties.isFlippedVertically", true, "Set Flipped Vertically", false},
        {"imageProperties.nativeRotation", 180, "Set Native Rotation", false},
        {"imageProperties.alphaInverted", true, "Invert Alpha"},
        {"imageProperties.customImageBoundsRight", 5, "Set Custom Image Bounds"},
        {"audioProperties.volume", 0.5, "Change Audio Volume"},
        {"audioFileProperties.playRate", 2, "Change Play Rate"},
        {"audioFileProperties.inPoint", 5, "Set In Point"},
        {"audioFileProperties.outPoint", -2, "Set Out Point"},
        {"audioFileProperties.startRampTime", 1, "Set Start Ramp Time"},
        {"audioFileProperties.endRampTime", 1, "Set End Ramp Time"},
        {"audioFileProperties.fadeStartPosition", 1, "Set Fade In Time"},
        {"audioFileProperties.fadeInDuration", 1, "Set Fade In Duration"},
        {"audioFileProperties.fadeOutDuration", 1, "Set Fade Out Duration"},
        {"audioFileProperties.shouldFadeIn", true, "Set Should Fade In"},
        {"audioFileProperties.shouldFadeOut", true, "Set Should Fade Out"},
        {"videoProperties.fieldType", 3, "Change Field Type"},
        {"videoProperties.thumbnailPosition", 7, "Set Thumbnail"},
        {"liveVideoProperties.videoInputDevice.formatIndex", 9, "Set Input Mode"},
    };
    for (const auto &[keyPath, value, name, recordsEqualValue] : cases) {
        SCOPED_TRACE(keyPath);
        const auto fill = owned(Type::video);
        fill->imageProperties()->setNaturalSize({200, 100});
        // Without an installed device, the key path ending in videoInputDevice.formatIndex would
        // have nothing to pass through.
        fill->setLiveVideoProperties(std::make_shared<QZMediaFillLiveVideoProperties>(makeDevice("Camera")));
        // Enumerations are read as their integers, so that one comparison of doubles serves flags,
        // numbers and enumerations alike: a field type of 3 is compared as 3.0.
        const auto read = [&, path = keyPath] {
            const QVariant current = valueForKeyPath(fill.get(), path);
            return current.metaType().flags() & QMetaType::IsEnumeration ? current.toInt() : current.toDouble();
        };
        const double before = read();
        int notices = 0;
        const Observation observation = observeKeyPath(fill.get(), keyPath, [&] { ++notices; });

        ASSERT_TRUE(setValueForKeyPath(fill.get(), keyPath, value));
        EXPECT_EQ(undo.undoActionName(), name);
        undo.undo();
        EXPECT_EQ(read(), before);
        undo.redo();
        EXPECT_EQ(read(), value.toDouble());

        // Emptying the history makes canUndo() below answer for the repeated, equal value only.
        undo.removeAllActions();
        setValueForKeyPath(fill.get(), keyPath, value);
        EXPECT_EQ(undo.canUndo(), recordsEqualValue);
        // The four notices are the first edit, its undo, its redo and the repeat of the equal
        // value, whether or not that repeat was recorded.
        EXPECT_EQ(notices, 4);
        // The undo manager outlives this case's fill, so its steps are dropped before the next
        // case begins.
        undo.removeAllActions();
    }
}

TEST_F(MediaPropertiesTest, FlipsRotationAndThumbnailAreAnnouncedOnlyThroughAFill)
{
    const NotificationCount flips(QZMediaFillImageProperties::flippingChangedNotification);
    const NotificationCount rotations(QZMediaFillImageProperties::rotationChangedNotification);
    const NotificationCount thumbnails(QZMediaFill::thumbnailPositionChangedNotification);
    auto fill = QZMediaFill::create(Type::video);
    // Holding the two property objects here keeps them alive after the fill is released, which the
    // second half of the test relies on.
    const auto image = fill->imageProperties();
    const auto video = fill->videoProperties();
    image->setFlippedHorizontally(true);
    image->setFlippedVertically(true);
    // A repeated flip announces nothing: the two flips before it make the expected count of 2, and
    // this one leaves it there.
    image->setFlippedVertically(true);
    image->setNativeRotation(NativeRotation::rotation90);
    video->setThumbnailPosition(1);

    fill.reset();
    // With the fill gone, these setters still run but post no notification, so the counts stay at
    // 2, 1 and 1.
    image->setFlippedVertically(false);
    video->setThumbnailPosition(2);
    EXPECT_EQ(std::tuple(flips.value, rotations.value, thumbnails.value), std::tuple(2, 1, 1));
}

TEST_F(MediaPropertiesTest, AnEdgeOfTheCustomBoundsMovesAlone)
{
    // Left and Top move one edge and hold the opposite one: Left at 30 keeps the right edge at
    // 110, so the width becomes 80. Right and Bottom are insets from the natural size of 200 by
    // 100: Right at 30 puts that edge at 200 - 30 = 170, and 170 - 10 gives a width of 160. The
    // origins shift the rectangle without resizing it.
    const QRectF start(10, 10, 100, 50);
    const std::pair<const char *, QRectF> cases[] = {{"OriginX", {30, 10, 100, 50}}, {"OriginY", {10, 30, 100, 50}},
                                                     {"Width", {10, 10, 30, 50}},    {"Height", {10, 10, 100, 30}},
                                                     {"Left", {30, 10, 80, 50}},     {"Top", {10, 30, 100, 30}},
                                                     {"Right", {10, 10, 160, 50}},   {"Bottom", {10, 10, 100, 60}}};
    const auto fill = owned(Type::image);
    const auto image = fill->imageProperties();
    image->setNaturalSize({200, 100});
    for (const auto &[edge, expected] : cases) {
        const QByteArray key = QByteArray("customImageBounds") + edge;
        // Setting the whole rectangle registers no undo step, so it can reset each case without
        // adding to the history.
        image->setCustomImageBounds(start);
        EXPECT_FALSE(undo.canUndo());
        image->setProperty(key, 30);
        EXPECT_EQ(image->property(key).toDouble(), 30);
        undo.undo();
        EXPECT_EQ(image->customImageBounds(), start) << edge;
        undo.redo();
        EXPECT_EQ(image->customImageBounds(), expected) << edge;
        undo.removeAllActions();
    }

    // A step remembers its own edge, not the whole rectangle. Undoing the width after the bounds
    // were replaced brings back the width of 100 and leaves the newer 1, 2 and 4 in place.
    image->setCustomImageBoundsWidth(7);
    image->setCustomImageBounds({1, 2, 3, 4});
    undo.undo();
    EXPECT_EQ(image->customImageBounds(), QRectF(1, 2, 100, 4));
}

TEST_F(MediaPropertiesTest, TwoPointsAreOneStepUnderOneName)
{
    const auto fill = owned(Type::audio);
    const auto transport = fill->audioFileProperties();
    const QSignalSpy durations(transport.get(), &QZMediaFillAudioFileProperties::durationChanged);
    transport->setEndPoint(60);
    EXPECT_FALSE(undo.canUndo());
    // The points may cross: the duration is 2 - 8 = -6 and is not held at zero. The end point set
    // earlier stays at 60.
    transport->setInPointAndEndPoint(8, 2);
    EXPECT_EQ(transport->duration(), -6);
    EXPECT_EQ(transport->endPoint(), 60);
    // The spy was attached before setEndPoint, so the three signals cover that call as well as the
    // paired one.
    EXPECT_EQ(durations.count(), 3);

    undo.undo();
    EXPECT_EQ(std::pair(transport->inPoint(), transport->outPoint()), std::pair(0.0, 0.0));
    EXPECT_EQ(undo.redoActionName(), "Set Audio End Points");
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Set Audio End Points");

    // Where one of the two is refused, the other is still the step of both.
    undo.closeEventGroup();
    // NaN is the refused value, so the start stays at 0 while the end becomes 3. Closing the group
    // beforehand gives the ramp times a step of their own, and undoing it leaves the step of the
    // end points on top.
    transport->setAudioRampTimes(qQNaN(), 3);
    EXPECT_EQ(std::pair(transport->startRampTime(), transport->endRampTime()), std::pair(0.0, 3.0));
    EXPECT_EQ(undo.undoActionName(), "Set Audio Ramp Times");
    undo.undo();
    EXPECT_EQ(transport->endRampTime(), 0);
    EXPECT_EQ(undo.undoActionName(), "Set Audio End Points");
}

TEST_F(MediaPropertiesTest, AListEditSignalsOnceBeforeAndOnceAfter)
{
    using enum ListChange::Kind;
    using Audio = QZMediaFillAudioProperties;
    // Channels 7, 8 and 9. They are static because the edits below are plain function pointers,
    // and a lambda that captures cannot become one.
    static const auto spare = makeChannels(10).mid(7);
    const std::tuple<void (*)(Audio &), std::optional<ListChange>, const char *> cases[] = {
        {[](Audio &a) {
             // Indexes are sorted before use and name final positions: channel 7 goes to 1 and
             // channel 8 to 5, although 5 was given first.
             a.insertAudioChannels(spare.first(2), {5, 1});
         },
         ListChange{insertion, {1, 5}}, "071238"},
        {[](Audio &a) {
             a.removeAudioChannels({3, 0});
         },
         ListChange{removal, {0, 3}}, "12"},
        {[](Audio &a) {
             // Replacement pairs indexes with channels in order and stops at the shorter list.
             // Here 9 is left over; in the next case index 3 keeps its channel, though the change
             // still names both indexes.
             a.replaceAudioChannels({1, 3}, spare);
         },
         ListChange{replacement, {1, 3}}, "0728"},
        {[](Audio &a) {
             a.replaceAudioChannels({1, 3}, spare.first(1));
         },
         ListChange{replacement, {1, 3}}, "0723"},
        {[](Audio &a) { a.removeAllAudioChannels(); }, ListChange{setting, {}}, ""},
        {[](Audio &a) { a.removeAudioChannels({}); }, std::nullopt, "0123"},
        {[](Audio &a) { a.removeAudioChannel(4); }, std::nullopt, "0123"},
        {[](Audio &a) { a.insertAudioChannel(spare[0], 5); }, std::nullopt, "0123"},
    };
    for (const auto &[edit, change, result] : cases) {
        Audio audio;
        // The list is filled before the signals are connected, so this first setting is not among
        // the notices.
        audio.setAllAudioChannels(makeChannels(4));
        const auto indexes = [&] {
            std::string text;
            for (const auto &channel : audio.audioChannels())
                text += std::to_string(channel->index());
            return text;
        };
        using Notices = std::vector<std::pair<ListChange, std::string>>;
        Notices notices;
        // The list is read at the moment of the signal, which proves that the first one arrives
        // while the old channels are still in place and the second once the edit is done.
        const auto note = [&](const ListChange &each) { notices.emplace_back(each, indexes()); };
        QObject::connect(&audio, &Audio::audioChannelsAboutToChange, note);
        QObject::connect(&audio, &Audio::audioChannelsChanged, note);

        edit(audio);
        EXPECT_EQ(indexes(), result);
        // An edit that is empty or out of range expects no notices at all. The extra parentheses
        // keep the macro from splitting its argument at the commas inside the braces.
        EXPECT_TRUE((notices == (change ? Notices{{*change, "0123"}, {*change, result}} : Notices()))) << result;
    }
}

TEST_F(MediaPropertiesTest, RoutingEntriesGoWhereTheyAreAnnounced)
{
    const auto entry = [] { return std::make_shared<QZMediaAudioOutput>(); };
    const auto a = entry(), b = entry(), c = entry();
    QZMediaAudioChannel channel(0);
    QList<QList<int>> positions;
    QObject::connect(&channel, &QZMediaAudioChannel::audioOutputsChanged,
                     [&](const ListChange &change) { positions.append(change.indexes); });
    channel.appendAudioOutput(a);
    channel.insertAudioOutputsAtIndex({}, 0);
    channel.insertAudioOutputsAtIndex({b, c}, 0);
    // The same entry may be listed twice. Its second place is announced as 3, where it was added,
    // and not as 0, where a search would find it first. The empty insertion above announced
    // nothing.
    channel.appendAudioOutput(b);
    EXPECT_EQ(channel.audioOutputs(), (QZMediaAudioOutputs{b, c, a, b}));
    EXPECT_EQ(positions, (QList<QList<int>>{{0}, {0, 1}, {3}}));
}

TEST_F(MediaPropertiesTest, TheInstalledDeviceAloneReachesTheUndoHistory)
{
    const auto source = QZMediaFill::create(Type::liveVideo);
    // The accent is a separate combining character here. After the round trip the device equals
    // one named with the single composed letter, but not one named without the accent.
    source->liveVideoProperties()->setVideoInputDevice(makeDevice("Cafe\u0301"));
    source->liveVideoProperties()->setAudioInputDevice(std::make_shared<QZAudioInputDevice>("Desk", "u", "m", 8));
    const auto copied = source->copy()->liveVideoProperties()->videoInputDevice();
    // The copy has a format object of its own, equal in value to the common mode.
    EXPECT_NE(copied->currentFormat(), QZDisplayMode::commonSizeModes()[2]);
    EXPECT_TRUE(copied->currentFormat()->isEqual(QZDisplayMode::commonSizeModes()[2].get()));

    const auto fill = owned(QZMediaFill::fromProtoData(source->protoData()));
    const auto live = fill->liveVideoProperties();
    const auto loaded = live->videoInputDevice();
    EXPECT_TRUE(*loaded == *makeDevice("Caf\u00e9") && *loaded != *makeDevice("Cafe"));
    // A loaded device remembers its index, but the index leads to no format yet.
    EXPECT_TRUE(loaded->formatIndex() == 2 && !loaded->currentFormat());
    EXPECT_EQ(live->audioInputDevice()->channelCount(), 8u);
    EXPECT_EQ(loaded->undoManager(), &undo);

    const auto other = makeDevice("Other");
    live->setVideoInputDevice(other);
    // Only the installed device reaches an undo manager. Replacing it cuts the old one off, and
    // undoing the replacement swaps the two roles back.
    EXPECT_TRUE(other->undoManager() && !loaded->undoManager());
    EXPECT_EQ(undo.undoActionName(), "Set Video Input Device");
    undo.undo();
    EXPECT_TRUE(loaded->undoManager() && !other->undoManager());
}

TEST(DisplayMode, NamesAndSizes)
{
    // The rate is a fraction, rounded to two places for the name: 24000 / 1001 gives 23.98. An
    // interlaced mode is named by its fields, two to a frame, so 30000 / 1001 becomes 59.94 and 25
    // becomes 50.
    EXPECT_EQ(QZDisplayMode(1920, 1080, 24000, 1001, false).name(), "1080p 23.98");
    EXPECT_EQ(QZDisplayMode(1920, 1080, 30000, 1001, true).name(), "1080i 59.94");
    EXPECT_EQ(QZDisplayMode(720, 576, 25, 1, true).name(), "576i 50");
    // A zero denominator yields a rate of 0 instead of a division.
    EXPECT_EQ(QZDisplayMode(720, 576, 25, 0, false).refreshRate(), 0);

    const auto sides = [](QSizeF size) { return std::pair(QZDisplayMode(size).width(), QZDisplayMode(size).height()); };
    // Sizes are cut to whole pixels and held within the unsigned range: negative and NaN sides
    // become 0, and 1e30 becomes the largest 32-bit value. A bare conversion of such values would
    // be undefined.
    EXPECT_EQ(sides({1920.9, -5}), std::pair(1920u, 0u));
    EXPECT_EQ(sides({qQNaN(), 1e30}), std::pair(0u, 4294967295u));

    const QZDisplayMode mode(1920, 1080, 30000, 1001, true);
    const auto read = QZDisplayMode::fromProtoData(mode.protoData());
    EXPECT_TRUE(mode.isEqual(read.get()));
    // Equality has no tolerance wide enough to hide a rate that is off by a billionth.
    read->setRefreshRate(mode.refreshRate() + 1e-9);
    EXPECT_FALSE(mode.isEqual(read.get()) || mode.isEqual(nullptr));
}

TEST(DisplayMode, TheOwnerHearsEveryChangeButOnlyNameAndSizeAreUndone)
{
    // Declared before the mode, the owner is destroyed after it, so the pointer given to setOwner
    // stays valid for the mode's whole life.
    struct Owner : QZDisplayModeParent
    {
        UndoManager *undoManager() const override { return &undo; }
        void displayModeDidChange(QZDisplayMode &) override { ++changes; }
        mutable UndoManager undo;
        int changes = 0;
    } owner;
    QZDisplayMode mode;
    mode.setOwner(&owner);
    mode.setInterlaced(true);
    mode.setName("Stage");
    mode.setWidth(800);
    EXPECT_EQ(owner.undo.undoActionName(), "Resize Display Mode");
    // Name and width share one undo group, so a single undo reverts both, while the interlacing
    // stays. That makes five changes: three edits and two reversals.
    owner.undo.undo();
    EXPECT_TRUE(mode.name().isEmpty() && mode.width() == 1280 && mode.interlaced());
    EXPECT_EQ(owner.changes, 5);
}

TEST(ScaleBehavior, Fitting)
{
    using enum QZScaleBehavior;
    // Each row holds the behavior, the content size, the container and the expected result.
    // Fitting takes the smaller ratio: 200 by 100 in a square of 100 scales by 0.5 to 100 by 50,
    // centered at y = 25. Filling takes the larger ratio, 1, and overhangs by 50 on each side. A
    // container with negative sides is normalized for fitting but returned unchanged for
    // stretching, and content without width collapses to the container's center.
    const std::tuple<QZScaleBehavior, QSizeF, QRectF, QRectF> cases[] = {
        {scaleToFit, {200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
        {scaleToFill, {200, 100}, {0, 0, 100, 100}, {-50, 0, 200, 100}},
        {scaleToFit, {50, 50}, {10, 20, 200, 100}, {60, 20, 100, 100}},
        {scaleToFit, {2, 1}, {100, 100, -100, -50}, {0, 50, 100, 50}},
        {stretchToFill, {2, 1}, {100, 100, -100, -50}, {100, 100, -100, -50}},
        {scaleToFill, {0, 10}, {0, 0, 100, 50}, {50, 25, 0, 0}},
    };
    for (const auto &[behavior, size, container, expected] : cases)
        EXPECT_TRUE(isNear(scaledRect(behavior, size, container), expected));
}

TEST(ScaleBehavior, EveryChoiceHasItsTextAndIcon)
{
    QStringList names;
    for (const QZScaleBehavior behavior : allScaleBehaviors) {
        names.append(displayName(behavior));
        // Drawing a pixmap tests more than the icon object does, since an icon can exist and still
        // have nothing to draw.
        EXPECT_FALSE(displayIcon(behavior).pixmap(16).isNull());
    }
    EXPECT_EQ(names.join(u'/'), "Scale to Fit/Scale to Fill/Stretch to Fill/Custom Scale");
    EXPECT_EQ(displayName(QZScaleAlignment::bottomCenter), "Bottom Center");
    QStringList rotations;
    for (const NativeRotation rotation : allNativeRotations)
        rotations.append(displayName(rotation));
    // The degree sign, not the ordinal indicator that looks like it.
    EXPECT_EQ(rotations.join(u'/'), "0\u00B0/90\u00B0/180\u00B0/270\u00B0");
    EXPECT_EQ(stringValue(QZVideoInputDeviceType::generic), "Generic");
    // A raw value that is not one of the four rotations gives no result, rather than the nearest
    // rotation.
    EXPECT_FALSE(nativeRotationFromRawValue(45));
}

} // namespace
} // namespace qz
