/*
 * Drives the audio tab as a user would, with clicks, typed text and drags, and compares the model,
 * the widgets and the reports that reach the host. The fixture supplies the tab, the item and the
 * host; takeReports() counts the reports since it was last called, so a test may call it first
 * just to discard earlier ones. Fade edits go on the host's undo stack and are not reported, while
 * strip edits are reported and cannot be undone. The later tests change the model or the host's
 * outputs directly, partly from inside the host's callback, and check that the strips follow.
 */
#include <loupe/audio/LoupeAudioTransitionsViewController.h>
#include <loupe/tests/audio/AudioFixture.h>
#include <platform/controls/Field.h>

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

namespace qz {
namespace {

using namespace test;
using AudioTabTest = AudioTest;

TEST_F(AudioTabTest, FadesEditTheFillWithUndoAndTellNobody)
{
    const auto transport = item->fill()->audioFileProperties();
    auto *checkBox = control<QCheckBox>(tab, "Fade Out");
    auto *field = control<Field>(tab, "Fade Out");
    auto *slider = control<QSlider>(tab, "Fade Out");

    QTest::mouseClick(checkBox, Qt::LeftButton, {}, {6, checkBox->height() / 2});
    EXPECT_TRUE(transport->shouldFadeOut() && !transport->shouldFadeIn());
    // 6 lies beyond 5, where the slider ends, so the entry is refused and the field returns to the
    // duration it had.
    typeInto(field, "6");
    EXPECT_EQ(field->text(), "0.00s");
    typeInto(field, "2.5");
    // The slider counts hundredths of a second, so 2.5 becomes 250.
    EXPECT_EQ(slider->value(), 250);

    const QPoint middle = slider->rect().center() + QPoint(0, 3);
    // The last move lands far outside the slider and is held at its end, 5. The three moves form
    // one undo step: a single undo returns to 2.5, not to a value from the middle of the drag.
    drag(slider, middle, {middle + QPoint(10, 0), middle + QPoint(20, 0), middle + QPoint(500, 0)});
    EXPECT_EQ(transport->fadeOutDuration(), 5);
    host.undo.undo();
    EXPECT_EQ(transport->fadeOutDuration(), 2.5);
    EXPECT_EQ(field->text(), "2.50s");
    EXPECT_EQ(takeReports(), 0);
    EXPECT_TRUE(field->parentWidget()->rect().contains(field->geometry()));
    EXPECT_EQ(slider->x(), control<QSlider>(tab, "Fade In")->x());
}

TEST_F(AudioTabTest, FadesFollowTheFillAndAreHiddenForLiveVideo)
{
    auto *field = control<Field>(tab, "Fade In");
    const auto old = item->fill();
    const auto replacement = old->copy();
    replacement->audioFileProperties()->setFadeInDuration(7.123);
    // Closing with Key_unknown leaves the "1" as an unfinished edit. The fill is replaced beneath
    // it, and losing focus must not write that 1 into the replacement.
    typeInto(field, "1", Qt::Key_unknown);
    item->setFill(replacement);
    field->clearFocus();
    // The field rounds 7.123 for display only; showing a value must not write the rounded one
    // back.
    EXPECT_EQ(field->text(), "7.10s");
    EXPECT_EQ(replacement->audioFileProperties()->fadeInDuration(), 7.123);
    EXPECT_FALSE(host.undo.canUndo());

    tab.setRepresentedObject(makeLiveVideoItem());
    EXPECT_FALSE(tab.audioTransitionViewController()->isVisible());
    tab.setRepresentedObject(makeAudioItem());
    EXPECT_TRUE(tab.audioTransitionViewController()->isVisible());
}

TEST_F(AudioTabTest, EachEditOfAStripIsReportedOnceAndTouchesNoOtherChannel)
{
    const auto channel = audio()->audioChannels()[1];
    press(strip(1), "Mute");
    press(strip(1), "Solo");
    typeInto(control<Field>(strip(1), "Volume"), "-12.5");
    // 7 is refused, so four inputs make three reports and the volume stays at -12.5.
    typeInto(control<Field>(strip(1), "Volume"), "7");
    EXPECT_TRUE(channel->isMuted() && channel->isSoloEnabled() && channel->volume() == -12.5);
    EXPECT_EQ(control<QSlider>(strip(1), "Volume")->value(), -125);
    EXPECT_EQ(takeReports(), 3);
    EXPECT_FALSE(audio()->audioChannels()[0]->isMuted() || host.undo.canUndo());

    channel->setMuted(true);
    // The slider counts tenths, as -125 for -12.5 shows, so -90.04 falls between two of its steps.
    // The model must keep it unrounded.
    channel->setVolume(-90.04);
    EXPECT_EQ(channel->volume(), -90.04);
    EXPECT_EQ(takeReports(), 2);
}

TEST_F(AudioTabTest, StripsListTheirOutputsInEitherMode)
{
    EXPECT_EQ(listedOutputs(), "Output 1|Output 2|Output 1");

    // Automatic routing goes by numbers here, not by positions.
    host.outputs.clear();
    // Each name comes from the number of outputs so far, which gives A, B, C and D the numbers 1,
    // 2, 3 and 1.
    for (const quint32 index : {1, 2, 3, 1})
        addOutput(QString(QChar(u'A' + int(host.outputs.size()))), index);
    // With four outputs, 5 wraps round to 1 and finds A, the first with that number; 4 wraps to 0,
    // which no output has.
    audio()->setAllAudioChannels({makeChannel(4, {3, std::nullopt, 9, 1}), makeChannel(5)});
    EXPECT_EQ(listedOutputs(), "|A");

    takeReports();
    audio()->setCustomMapping(true);
    // The names come in the order of the outputs, not of the entries 3 and 1. The empty entry and
    // the unknown 9 are passed over, and D is not listed beside A.
    EXPECT_EQ(listedOutputs(), "A+C|");
    EXPECT_EQ(takeReports(), 0);
}

TEST_F(AudioTabTest, OnlyAnOutputThatReallyWentLosesItsRoutes)
{
    audio()->setAllAudioChannels({makeChannel(0, {0, 1})});
    audio()->setCustomMapping(true);
    takeReports();

    // Neither an empty list of outputs nor an absent delegate counts as the loss of an output, so
    // both routes survive the two notices.
    const LoupeAudioOutputs outputs = std::exchange(host.outputs, {});
    page().logicalAudioChannelCountChanged();
    host.outputs = outputs;
    tab.setAudioDelegate(nullptr);
    page().logicalAudioChannelCountChanged();
    EXPECT_EQ(entries(), "01");
    tab.setAudioDelegate(&host);
    EXPECT_EQ(listedOutputs(), "Output 1+Output 2");

    host.outputs.clear();
    addOutput("<b>Left", 0);
    // A notice about names refreshes the titles but drops no route, even though output 1 is gone
    // from the list. Only the notice about the count empties that entry, and its place is kept as
    // "-".
    page().logicalAudioChannelNameChanged();
    EXPECT_EQ(listedOutputs(), "<b>Left+Output 2");
    page().logicalAudioChannelCountChanged();
    EXPECT_EQ(listedOutputs(), "<b>Left");
    EXPECT_EQ(entries(), "0-");
    EXPECT_EQ(takeReports(), 0);
}

TEST_F(AudioTabTest, StripsStayWithTheirChannelsAndGoWithTheFill)
{
    const auto before = page().configuredViewControllers();
    const auto removed = audio()->audioChannels().first();
    audio()->audioChannels()[1]->setDisplayName("Centre");
    audio()->audioChannels()[1]->setIndex(2);
    audio()->insertAudioChannel(makeChannel(7), 2);
    // The order is now the old second channel, the new one with index 7, and the old third, so the
    // strips before[1] and before[2] are reused at 0 and 2.
    audio()->removeAudioChannel(0);
    removed->setMuted(true);
    removed->setVolume(1);
    settle();
    EXPECT_EQ(takeReports(), 1);
    EXPECT_TRUE(&strip(0) == before[1] && &strip(2) == before[2]);
    EXPECT_EQ(strip(0).findChild<QLabel *>()->text(), "Centre");
    EXPECT_EQ(listedOutputs(), "Output 1|Output 2|Output 1");
    EXPECT_TRUE(strip(1).isVisible() && strip(0).y() < strip(1).y() && strip(1).y() < strip(2).y());

    tab.setRepresentedObject(item);
    EXPECT_EQ(takeReports(), 3);

    item->setFill(QZMediaFill::create(QZMediaFillType::image));
    settle();
    EXPECT_TRUE(page().configuredViewControllers().isEmpty());
    EXPECT_TRUE(std::ranges::none_of(tab.findChildren<LoupeAudioChannelStackViewItem *>(), &QWidget::isVisible));
    press(tab, "Channel Routing:");
    EXPECT_FALSE(page().channelRoutingViewController());
}

TEST_F(AudioTabTest, TheHostMayChangeEverythingWhileItIsTold)
{
    const auto whenTold = [&](auto answer) {
        QObject::connect(&host, &TestHost::told, &tab, answer, Qt::SingleShotConnection);
    };
    // The channels are replaced while the strip that was pressed is still handling its click.
    whenTold([&] { audio()->setAllAudioChannels({makeChannel(0), makeChannel(1)}); });
    press(strip(2), "Mute");
    EXPECT_EQ(listedOutputs(), "Output 1|Output 2");

    const auto other = makeAudioItem();
    // The inner call shows another item before the outer one has returned, and the item set last
    // must win.
    whenTold([&] { tab.setRepresentedObject(other); });
    tab.setRepresentedObject(item);
    EXPECT_EQ(strip(1).representedObject(), other->fill()->audioProperties()->audioChannels()[1]);
    other->setFill(nullptr);
    EXPECT_EQ(listedOutputs(), "");
}

} // namespace
} // namespace qz
