/*
 * Drives the media playing properties panel the way a user would, finding controls by their
 * captions, and compares what they show with what reaches the item. A test prepares an item, hands
 * it to show(), then types, tabs or drags in the panel and reads the item or its fill. The tests
 * centre on when a value may be written: after a real edit, to the item it was typed for, and as
 * one undo step.
 */
#include <loupe/panels/LoupeMediaPlayingPropertiesViewController.h>
#include <loupe/tests/panels/PanelFixture.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QSlider>
#include <QTest>

namespace qz::test {
namespace {

using Panel = LoupeMediaPlayingPropertiesViewController;
using Property = LoupeItemMediaProperty;
using PlayingPanel = PanelFixture<Panel>;

// The rows follow from the content type, the key paths the item has and its endBehaviorShown flag
// together. The type can outweigh the flag: the audio case lists End Behavior with the flag off,
// and the image case omits it with the flag on.
TEST_F(PlayingPanel, RowsAreDecidedForEachItem)
{
    using enum LoupeItemContentType;
    const struct
    {
        LoupeItemContentType type;
        std::vector<Property> lacking;
        bool showsEndBehavior;
        QStringList rows;
    } cases[] = {
        {audio,
         {Property::playbackBehavior, Property::delayTime, Property::playRate},
         false,
         {"End Behavior", "Duration"}},
        {video,
         {},
         true,
         {"Playback Behavior", "Times To Loop", "Soft Loop", "End Behavior", "Duration", "Delay Time", "Play Rate"}},
        {video,
         {Property::endBehaviorTimesToLoop, Property::duration, Property::playRate},
         false,
         {"Playback Behavior", "Soft Loop", "Delay Time"}},
        {image, {}, true, {"Playback Behavior", "Duration", "Delay Time", "Play Rate"}},
    };
    for (const auto &each : cases) {
        const auto item = std::make_shared<TestAudioItem>(each.type, "Item");
        // This behaviour is the one that calls for Times To Loop, so a list without that row shows
        // that the type or a lacking key path removed it.
        item->setProperty("playbackBehavior", int(loopForCountTag));
        item->endBehaviorShown = each.showsEndBehavior;
        for (const Property property : each.lacking)
            item->keyPaths.erase(property);
        show(item);
        EXPECT_EQ(rows(), each.rows);
        EXPECT_EQ(field("Duration")->isReadOnly(), each.type != image);
    }
}

TEST_F(PlayingPanel, ChoosingALoopingBehaviourPutsTheCursorInItsField)
{
    const auto item = show(makeVideoItem());
    choose(popUp("Playback Behavior"), "Loop for Count");
    ASSERT_EQ(stack.focusWidget(), field("Times To Loop"));
    QTest::keyClicks(stack.focusWidget(), "4\r");
    QTest::keyClick(control<Stepper>(*panel, "Times To Loop"), Qt::Key_Up);
    EXPECT_EQ(item->property("endBehaviorTimesToLoop"), 5);

    // A negative number, a fraction and a number too large for a 32-bit int are each turned down.
    // The field goes back to the stored 5, with no clamping or rounding.
    for (const char *refused : {"-3", "2.5", "99999999999"}) {
        typeInto(field("Times To Loop"), refused);
        EXPECT_EQ(field("Times To Loop")->text(), "5") << refused;
    }

    choose(popUp("Playback Behavior"), "Loop for Time");
    EXPECT_EQ(stack.focusWidget(), field("Loop Time"));
    EXPECT_FALSE(rows().contains("Times To Loop"));

    choose(popUp("End Behavior"), "Fade to Black");
    QTest::keyClick(control<QCheckBox>(*panel, "Soft Loop"), Qt::Key_Space);
    EXPECT_EQ(item->property("playbackBehavior"), int(loopForTimeTag));
    EXPECT_EQ(item->property("endBehavior"), 5);
    EXPECT_EQ(item->property("softLoop"), true);
}

TEST_F(PlayingPanel, OnlyATimeThatTheUserChangedIsWritten)
{
    // Has more decimals than the two the field shows, so writing the shown text back would alter
    // the value and fail the exact comparisons below.
    const double precise = 1.23456;
    const auto item = makeVideoItem();
    item->setProperty("delayTime", precise);
    item->setProperty("duration", precise);
    show(item);

    field("Duration")->setFocus();
    QTest::keyClick(stack.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(stack.focusWidget(), Qt::Key_Tab);
    typeInto(field("Delay Time"), "9", Qt::Key_Escape);
    typeInto(field("Delay Time"), "soon");
    typeInto(field("Delay Time"), "-5");
    EXPECT_EQ(item->property("delayTime").toDouble(), precise);
    EXPECT_EQ(item->property("duration").toDouble(), precise);

    typeInto(field("Delay Time"), "90.5", Qt::Key_Tab);
    EXPECT_EQ(item->property("delayTime"), 90.5);
    EXPECT_TRUE(field("Delay Time")->text().endsWith("1:30.50"));
}

TEST_F(PlayingPanel, NothingOfOneItemShowsOrLandsOnTheNext)
{
    const auto first = show(makeImageItem());
    // Key_unknown neither commits nor cancels, so the 7 is still pending when the next item is
    // shown. The Return pressed later must not write it there.
    typeInto(field("Delay Time"), "7", Qt::Key_unknown);

    const auto second = makeImageItem();
    // A null duration has to leave the field blank, not show a zero, and 99 matches no entry of
    // the pop-up.
    second->setProperty("duration", QVariant::fromValue(nullptr));
    second->setProperty("playbackBehavior", 99);
    show(second);
    QTest::keyClick(field("Delay Time"), Qt::Key_Return);

    EXPECT_EQ(second->property("delayTime"), 0.0);
    EXPECT_EQ(field("Duration")->text(), "");
    EXPECT_EQ(popUp("Playback Behavior")->currentIndex(), -1);
}

TEST_F(PlayingPanel, ADragOfTheRateSliderIsOneUndoStep)
{
    const auto item = makeAudioItem();
    item->keyPaths[LoupeItemMediaProperty::playRate] = "mediaFill.audioFileProperties.playRate";
    const auto transport = show(item)->fill()->audioFileProperties();
    auto *slider = control<QSlider>(*panel, "Play Rate");
    // Positions are percentages, so 150 becomes a rate of 1.5. The slider stays down across both
    // moves, and a single undo has to lead back to 1 and not to the 1.2 in between.
    slider->setSliderDown(true);
    for (const int position : {120, 150}) {
        slider->setSliderPosition(position);
        settle();
    }
    slider->setSliderDown(false);
    EXPECT_EQ(transport->playRate(), 1.5);

    host.undo.undo();
    EXPECT_EQ(transport->playRate(), 1);
}

TEST_F(PlayingPanel, OnlyTheSliderAnnouncesThePlayRate)
{
    // Declared before the observation, whose callback holds a reference to it, so that the list is
    // destroyed after it.
    QList<double> announced;
    const Observation observation =
        NotificationCenter::instance().observe(Panel::playRateChangedNotification, [&](const Notification &note) {
            announced.append(note.userInfo[Panel::playRateKey].toDouble());
        });
    const auto item = makeAudioItem();
    item->setProperty("playRate", 3.0);
    show(item);
    auto *slider = control<QSlider>(*panel, "Play Rate");
    EXPECT_EQ(item->property("playRate"), 3.0);
    EXPECT_EQ(field("Play Rate")->visibleRegion().boundingRect().size(), field("Play Rate")->size());

    // A plain 150 is read as a percentage. The 10% is refused, so 1.5 is still stored afterwards.
    typeInto(field("Play Rate"), "150");
    typeInto(field("Play Rate"), "10%");
    EXPECT_EQ(item->property("playRate"), 1.5);
    EXPECT_TRUE(announced.isEmpty());

    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(item->property("playRate"), 1.51);
    EXPECT_EQ(field("Play Rate")->text(), "151%");
    EXPECT_EQ(announced, QList<double>{1.51});
}

TEST_F(PlayingPanel, TabVisitsBothPopUpsFirst)
{
    const auto item = makeVideoItem();
    item->setProperty("playbackBehavior", int(loopForTimeTag));
    show(item);

    popUp("Playback Behavior")->setFocus();
    QStringList visited;
    // Seven presses go round once and end where they began. The order differs from that of the
    // rows: End Behavior comes before Loop Time and Soft Loop. Play Rate has both a slider and a
    // field but is a single stop.
    for (int stop = 0; stop < 7; ++stop) {
        QTest::keyClick(stack.focusWidget(), Qt::Key_Tab);
        visited.append(captionOf(*stack.focusWidget()));
    }
    EXPECT_EQ(visited, QStringList({"End Behavior", "Loop Time", "Soft Loop", "Duration", "Delay Time", "Play Rate",
                                    "Playback Behavior"}));
}

} // namespace
} // namespace qz::test
