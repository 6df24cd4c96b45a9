/*
 * Clicks through the rows and tabs of an inspector and checks which page it shows and what it
 * tells its host. The test host logs calls as text, and takeCalls hands over the log and empties
 * it, so a test clears it just before the step it measures. A page is kept for its kind of item
 * and bound anew, while the host's one preview moves from page to page. Some tests answer a host
 * callback by changing the items or the selection, so the order of binding, reporting and
 * releasing matters.
 */
#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/pages/LoupeMediaPropertiesViewController.h>
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <loupe/tests/shell/InspectorFixture.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/Field.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace qz::test {
namespace {

class Selection : public InspectorFixture
{
protected:
    /// The shown tab is in brackets, a disabled one in parentheses.
    QString tabs() const
    {
        const SegmentedControl *segments = page()->tabBarViewController()->segmentedControl();
        QStringList labels;
        for (int i = 0; i < segments->segmentCount(); ++i) {
            // Selection is asked first, so a selected segment gets brackets whether or not it is
            // enabled.
            const QString form = segments->isSelected(i) ? "[%1]" : segments->isSegmentEnabled(i) ? "%1" : "(%1)";
            labels.append(form.arg(segments->label(i)));
        }
        return labels.join(' ');
    }
};

TEST_F(Selection, EachKindGetsItsPageWithTheHostsPreviewAndNoUndoStep)
{
    const struct
    {
        const char *row;
        const char *tabs;
        const char *preview;
        int panels;
    } kinds[] = {
        {"Image", "[Info] Properties Effects", "qz::LoupeImagePreviewViewController", 3},
        {"Video", "[Info] Properties Effects Audio", "qz::LoupeVideoPreviewViewController", 3},
        {"Audio", "[Info] Properties Audio", "qz::LoupePlaybackPreviewViewController", 1},
        {"Live", "[Info] Properties Effects (Audio)", "qz::LoupeMediaPreviewViewController", 3},
    };
    for (const auto &kind : kinds) {
        clickRow(kind.row);
        ASSERT_TRUE(page());
        // The round before left Properties open, yet Info is selected here, because the chosen tab
        // belongs to one kind's page and does not carry over to another's.
        EXPECT_EQ(tabs(), kind.tabs);
        // Opening Properties in the round before may have left calls in the log, so only the last
        // one is compared.
        EXPECT_EQ(host.takeCalls().last(), QString("selected ") + kind.row);
        EXPECT_TRUE(host.preview.isVisible());
        // The preview sits two levels below the controller that took it in, so its grandparent's
        // class name tells which kind of controller that is.
        EXPECT_STREQ(host.preview.parent()->parent()->metaObject()->className(), kind.preview);
        EXPECT_EQ(page()->tabBarViewController()->width(), 286);

        clickTab("Properties");
        EXPECT_EQ(page()->propertiesViewController()->childViewControllers().size(), kind.panels);
    }
    clickRow("Image");
    EXPECT_TRUE(page()->isAncestorOf(&host.preview));
    EXPECT_FALSE(host.undo.canUndo());

    host.takeCalls();
    inspector->removeAllItems();
    EXPECT_EQ(inspector->currentPage(), nullptr);
    EXPECT_EQ(host.preview.parent(), nullptr);
    EXPECT_EQ(host.takeCalls(), QStringList("selected nothing"));
}

TEST_F(Selection, APageIsReusedAndBindsPropertiesOnlyOnceTheyHaveBeenShown)
{
    inspector->addItems({makeImageItem("Second")});
    clickRow("Image");
    EXPECT_EQ(host.takeCalls(), QStringList("selected Image"));
    const auto *first = page();

    clickTab("Properties");
    // From here on Properties has been shown, so binding the next image reports its scale mode
    // before the selection. The first click on Image reported the selection alone.
    host.takeCalls();
    clickRow("Second");
    EXPECT_EQ(page(), first);
    EXPECT_EQ(tabs(), "Info [Properties] Effects");
    EXPECT_EQ(host.takeCalls(), QStringList({"setScaleMode 0 4", "selected Second"}));
}

TEST_F(Selection, PagesThatComeAndGoWithinOneEventDoNotTurnIntoWindows)
{
    // Nothing settles between these selections, so three pages are replaced before their deferred
    // work has run. A widget that is shown without a parent becomes a window of its own, which the
    // loop below would find.
    for (const LoupeItemPtr &item : LoupeItems{image, cue, video, audio})
        inspector->setSelectedInspectorItem(item);
    settle();
    EXPECT_TRUE(page()->isAncestorOf(&host.preview));
    for (const QWidget *each : QApplication::topLevelWidgets())
        EXPECT_EQ(each->isVisible(), each == window.get()) << each->metaObject()->className();
}

TEST_F(Selection, TheAudioTabNeedsChannels)
{
    const auto silent = makeVideoItem("Silent");
    silent->fill()->audioProperties()->removeAllAudioChannels();
    const auto nested = makeVideoItem("Nested");
    // This item has no fill of its own and reaches the one of the fixture's video through the key
    // path, so its Audio tab depends on that video's channels.
    nested->setProperty("element", QVariant::fromValue<QObject *>(video.get()));
    nested->keyPaths[LoupeItemMediaProperty::mediaFill] = "element.mediaFill";
    nested->setFill(nullptr);
    inspector->addItems({silent, nested});

    clickRow("Video");
    clickTab("Audio");
    EXPECT_EQ(tabs(), "Info Properties Effects [Audio]");
    clickRow("Silent");
    // The open tab has just become disabled, so the page falls back to Info. It stays there for
    // the next item, although Audio is enabled again.
    EXPECT_EQ(tabs(), "[Info] Properties Effects (Audio)");
    clickRow("Nested");
    EXPECT_EQ(tabs(), "[Info] Properties Effects Audio");
}

TEST_F(Selection, OnlyPicturesAndCustomItemsMoveTheEffectsControllers)
{
    clickRow("Image");
    clickRow("Audio");
    // An invalid video gets the notice page instead of a media page, so like the audio item it
    // leaves both controllers on the image.
    video->valid = false;
    clickRow("Video");
    EXPECT_EQ(host.effects->observedEffectsReceiver(), image.get());
    EXPECT_EQ(host.presets->observedItem(), image);

    clickRow("Cue");
    EXPECT_EQ(host.effects->observedEffectsReceiver(), nullptr);
    EXPECT_EQ(host.presets->observedItem(), nullptr);
}

TEST_F(Selection, ACustomPageIsAnnouncedPlacedAndHandedBack)
{
    clickRow("Audio");
    EXPECT_EQ(cue->page.parent(), nullptr);
    host.takeCalls();
    // A custom item shows its own page even when it is not valid, and the host hears of that page
    // before it hears of the selection.
    cue->valid = false;
    clickRow("Cue");
    EXPECT_EQ(host.takeCalls(), QStringList({"willShowCustom", "selected Cue"}));
    EXPECT_TRUE(cue->page.isVisible());

    // Selecting the same item again must put its page back in place and clear the object left on
    // it.
    cue->page.setRepresentedObject(image);
    inspector->itemSelected(cue);
    EXPECT_TRUE(cue->page.isVisible());
    EXPECT_EQ(cue->page.representedObject(), nullptr);

    // The page is a member of the item. Were it still a child of the window, Qt would delete it
    // along with the window, and the item would then destroy it a second time.
    window.reset();
    EXPECT_EQ(cue->page.parent(), nullptr);
}

TEST_F(Selection, AnItemOfTheWrongClassIsIgnored)
{
    // The content type of each item promises one class and the object is another. Their rows can
    // be clicked, but the audio page stays and the host hears nothing.
    inspector->addItems({std::make_shared<TestVideoItem>(LoupeItemContentType::image, "Not an image"),
                         std::make_shared<TestAudioItem>(LoupeItemContentType::custom, "Not custom")});
    clickRow("Audio");
    host.takeCalls();
    clickRow("Not an image");
    clickRow("Not custom");
    EXPECT_EQ(page()->representedObject(), audio);
    EXPECT_EQ(host.takeCalls(), QStringList());
}

TEST_F(Selection, RelinkingAMissingFileBringsTheMediaPage)
{
    const QUrl found = QUrl::fromLocalFile(sourcePath("testing/data/red-blue.mp4"));
    // The replaced chooser answers at once with the file, so the click below runs the whole
    // relinking without a dialog.
    const Replacement chooser(fileChooser(), [&](const FileRequest &, const FileCompletion &chosen) { chosen(found); });
    video->valid = false;
    clickRow("Video");
    const QPointer notice = qobject_cast<InspectorInvalidMediaViewController *>(inspector->currentPage());
    ASSERT_TRUE(notice);
    host.takeCalls();

    // A new URL on some other item's fill must not make the notice reload.
    makeVideoItem()->fill()->setUrl(found);
    EXPECT_EQ(host.takeCalls(), QStringList());

    // The item has to be valid before the click, since the inspector picks between notice and
    // media page when the new URL arrives.
    video->valid = true;
    QTest::mouseClick(notice->findChild<QAbstractButton *>(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(notice);
    ASSERT_TRUE(page());
    EXPECT_EQ(control<Field>(*page(), "Type")->text(), "MP4");
    EXPECT_EQ(host.takeCalls(), QStringList("selected Video"));
}

TEST_F(Selection, TheInsetsFollowTheRectangleOnThePreview)
{
    clickRow("Image");
    clickTab("Properties");
    choose(control<QComboBox>(*page(), "Scale Behavior"), "Custom Scale");
    auto *overlay = page()->findChild<LoupeCustomScaleOverlay *>();
    const QRectF whole = overlay->customScalingRect();
    // drag() sends its events straight to the overlay and would work even if another widget
    // covered it, so this checks that a real pointer would reach it.
    ASSERT_EQ(page()->childAt(overlay->mapTo(page(), whole.center().toPoint())), overlay);

    // The top left corner moves inwards by a quarter of each side, and with Alt held the right
    // edge follows. The insets 480 and 270 are a quarter of 1920 and 1080.
    drag(overlay, whole.topLeft(), {whole.topLeft() + QPointF(whole.width(), whole.height()) / 4}, Qt::AltModifier);
    EXPECT_EQ(control<Field>(*page(), "Right")->text(), "480");
    EXPECT_EQ(control<Field>(*page(), "Top")->text(), "270");
}

TEST_F(Selection, PanelsReachTheHostAndFollowItsTransportState)
{
    inspector->setTransportEnabled(true);
    inspector->setTimeElapsed(2.5);
    clickRow("Audio");
    clickTab("Properties");
    host.takeCalls();

    QTest::keyClick(control<QSlider>(*page(), "Play Rate"), Qt::Key_End);
    QTest::mouseClick(control<QAbstractButton>(*page(), "In"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(*page(), "Play"), Qt::LeftButton);
    // The button is looked up by its caption, which reads Pause only after the inspector has been
    // told that it is playing.
    inspector->setPlaying(true);
    QTest::mouseClick(control<QAbstractButton>(*page(), "Pause"), Qt::LeftButton);
    EXPECT_EQ(host.takeCalls(), QStringList({"playRateChanged 2", "setInPoint 2.5", "play", "pause"}));
}

TEST_F(Selection, EveryAudioTabHearsOfRenamedOutputs)
{
    clickRow("Audio");
    clickTab("Audio");
    std::static_pointer_cast<TestAudioOutput>(host.outputs[0])->name = "Stage";
    inspector->logicalAudioChannelNameChanged();
    EXPECT_TRUE(std::ranges::any_of(page()->findChildren<QLabel *>(),
                                    [](const QLabel *label) { return label->text() == "Stage"; }));
}

TEST_F(Selection, TheHostMayDropEveryItemWhileItIsBeingTold)
{
    clickRow("Image");
    clickTab("Properties");
    const std::weak_ptr<LoupeItem> watched = image;
    QObject::connect(&host, &TestHost::told, inspector, [&](const QString &call) {
        if (call.startsWith("setScaleMode") || call == "selected Audio")
            inspector->setItems(call == "selected Audio" ? LoupeItems() : LoupeItems{live, audio});
    });
    // These three lines drop the other references to the image, so it expires below only if the
    // inspector and its page have let go of it too.
    cue->subitems.clear();
    host.presets->setObservedItem(nullptr);
    image.reset();

    choose(control<QComboBox>(*page(), "Scale Behavior"), "Scale to Fill");
    EXPECT_EQ(page()->representedObject(), live);
    EXPECT_TRUE(watched.expired());
    QTest::keyClick(outline(), Qt::Key_Down);
    EXPECT_EQ(inspector->currentPage(), nullptr);
}

TEST_F(Selection, TheHostMaySelectAnotherItemWhileAPageIsBinding)
{
    clickRow("Image");
    clickTab("Properties");
    // Properties has now been shown on the image page, so binding that page again will report a
    // scale mode. Moving on to Audio makes the later selection of the image a real change.
    clickRow("Audio");
    host.takeCalls();
    QObject::connect(&host, &TestHost::told, inspector, [&](const QString &call) {
        if (call.startsWith("setScaleMode"))
            inspector->setSelectedInspectorItem(video);
    });

    inspector->setSelectedInspectorItem(image);
    EXPECT_EQ(page()->representedObject(), video);
    // The video is chosen while the image is still binding, so the image is not reported as
    // selected.
    EXPECT_EQ(host.takeCalls(), QStringList({"setScaleMode 0 4", "selected Video"}));
}

TEST(EmbeddedInspector, ReportsNothingUntilItLoadsAndWorksWithoutAHost)
{
    // The host is declared before the inspector and so outlives it.
    TestHost host;
    const auto child = makeVideoItem("Child");
    LoupeViewController inspector;
    inspector.setDelegate(&host);
    inspector.setItems({makeCustomItem("Cue", {child})});
    // The selection is made before anything has loaded. It is kept, and reported once show() loads
    // the inspector.
    inspector.setSelectedInspectorItem(child);
    EXPECT_EQ(host.takeCalls(), QStringList());

    inspector.show();
    EXPECT_EQ(host.takeCalls().last(), "selected Child");

    inspector.setDelegate(nullptr);
    inspector.setItems({makeCustomItem("Cue", {makeImageItem(), child}), makeLiveVideoItem()});
    inspector.setSelectedInspectorItem(inspector.items().last());
    inspector.play();
    settle();
    EXPECT_TRUE(inspector.currentPage()->isVisible());
    EXPECT_EQ(host.takeCalls(), QStringList());
}

} // namespace
} // namespace qz::test
