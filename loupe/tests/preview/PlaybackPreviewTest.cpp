/*
 * Tests the previews for playable media: the In and Out points, the transport buttons and, for
 * video, the custom scale rectangle. One fixture template serves both the general and the video
 * preview. An edit goes into the fill's audio file properties first and is then reported to the
 * host, whose log of calls each test reads with takeCalls(), which also empties it.
 */
#include <loupe/preview/LoupeCustomScaleOverlay.h>
#include <loupe/preview/LoupeVideoPreviewViewController.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <platform/controls/Field.h>
#include <testing/Testing.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace qz {
namespace {

using test::typeInto;

// makeItem is a factory function passed as a template argument. The type of the item member is
// deduced from what it returns, so tests can use the concrete test item without a cast.
template<typename Preview, auto makeItem>
class PreviewFixture : public testing::Test
{
protected:
    PreviewFixture()
    {
        item->undo = &host.undo;
        preview.setRepresentedObject(item);
        preview.setDelegate(&host);
        test::showAndActivate(preview);
    }

    QZMediaFillAudioFileProperties &points() { return *item->fill()->audioFileProperties(); }
    QString shownPoints() { return preview.inPointField()->text() + " " + preview.outPointField()->text(); }

    // Counts what is visible, since buttons that do not suit the item may exist as hidden
    // children.
    int transportButtonCount()
    {
        const auto buttons = preview.template findChildren<QToolButton *>();
        return int(std::ranges::count_if(buttons, &QWidget::isVisible));
    }

    test::TestHost host;
    decltype(makeItem("")) item = makeItem("Item");
    Preview preview;
};

using PlaybackPreview = PreviewFixture<LoupePlaybackPreviewViewController, test::makeAudioItem>;
using VideoPreview = PreviewFixture<LoupeVideoPreviewViewController, test::makeVideoItem>;

TEST_F(PlaybackPreview, ButtonsWriteThePointAndThenTellTheHost)
{
    QStringList shownWhenTold;
    // Captures the fields at the moment the host is told, which proves that the point has been
    // stored and shown by then.
    QObject::connect(&host, &test::TestHost::told, &preview, [&] { shownWhenTold << shownPoints(); });
    host.currentTime = 12.5;
    for (QPushButton *button :
         {preview.setInButton(), preview.setOutButton(), preview.resetInButton(), preview.resetOutButton()}) {
        QTest::mouseClick(button, Qt::LeftButton);
        test::settle();
    }
    EXPECT_EQ(host.takeCalls(), (QStringList{"setInPoint 12.5", "setOutPoint 12.5", "setInPoint 0", "setOutPoint 90"}));
    EXPECT_EQ(shownWhenTold, (QStringList{"0:00:12.50 0:01:30.00", "0:00:12.50 0:00:12.50", "0:00:00.00 0:00:12.50",
                                          "0:00:00.00 0:01:30.00"}));

    // Takes back only the last click, the reset of the Out point to 90, so 12.5 returns. An undo
    // changes the point without telling the host.
    host.undo.undo();
    EXPECT_EQ(shownPoints(), "0:00:00.00 0:00:12.50");
    EXPECT_EQ(host.takeCalls(), QStringList());
}

TEST_F(PlaybackPreview, WithoutAPlayheadOnlyResettingWorks)
{
    points().setInPoint(5);
    host.currentTime.reset();
    preview.setInButton()->click();
    preview.setDelegate(nullptr);
    preview.setInButton()->click();
    EXPECT_EQ(points().inPoint(), 5);
    // Resetting needs neither a time from the host nor a host at all, so it still works after the
    // delegate has been removed.
    preview.resetInButton()->click();
    EXPECT_EQ(points().inPoint(), 0);
    EXPECT_EQ(host.takeCalls(), QStringList());
}

TEST_F(PlaybackPreview, OnlyChangedTextIsStoredAndItIsReportedOnce)
{
    // The field shows this as 0:00:01.23. Storing the shown text again would lose digits, which
    // the exact comparisons below would notice.
    constexpr double fine = 1.23456;
    const struct
    {
        const char *typed;
        Qt::Key ending;
        double stored;
        QStringList calls;
    } cases[] = {
        {"2:03.5", Qt::Key_Return, 123.5, {"setInPoint 123.5"}},
        {"-4", Qt::Key_Tab, -4, {"setInPoint -4"}},
        {"soon", Qt::Key_Return, fine, {"setInPoint 1.23456"}},
        {"soon", Qt::Key_Tab, fine, {}},
        {"7", Qt::Key_Escape, fine, {}},
        {nullptr, Qt::Key_Tab, fine, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        points().setInPoint(fine);
        host.undo.removeAllActions();
        preview.inPointField()->setFocus();
        if (c.typed)
            typeInto(preview.inPointField(), c.typed, c.ending);
        else
            QTest::keyClick(preview.inPointField(), c.ending);
        EXPECT_EQ(points().inPoint(), c.stored);
        EXPECT_EQ(host.takeCalls(), c.calls);
        EXPECT_EQ(host.undo.canUndo(), c.stored != fine);
        EXPECT_EQ(preview.inPointField()->text() == "0:00:01.23", c.stored == fine);
    }
}

TEST_F(PlaybackPreview, FollowsTheItemsFillAndCarriesNoTypingOver)
{
    const auto old = item->fill();
    typeInto(preview.inPointField(), "7", Qt::Key_unknown);
    // The copy has equal points, so a 7 in the field could only be the pending text, and an Out
    // point of 3 could only come from the old fill. Neither may appear.
    item->setFill(old->copy());
    preview.inPointField()->clearFocus();
    old->audioFileProperties()->setOutPoint(3);
    EXPECT_EQ(shownPoints(), "0:00:00.00 0:01:30.00");
    EXPECT_EQ(host.takeCalls(), QStringList());

    item->setFill(nullptr);
    EXPECT_EQ(shownPoints(), "0:00:00;00 0:00:00;00");
}

TEST_F(PlaybackPreview, TransportButtonsSuitTheItemAndReachTheHost)
{
    EXPECT_EQ(transportButtonCount(), 5);
    QTest::mouseClick(test::control<QToolButton>(preview, "Play"), Qt::LeftButton);
    EXPECT_EQ(host.takeCalls(), QStringList{"play"});

    preview.setRepresentedObject(test::makeVideoItem());
    EXPECT_EQ(transportButtonCount(), 9);
    preview.setRepresentedObject(test::makeImageItem());
    EXPECT_EQ(transportButtonCount(), 0);
    // An image item does have a fill, but this preview does not take it up.
    EXPECT_FALSE(preview.mediaFill());
}

TEST_F(VideoPreview, PointsAreTimeCodesAtTheCurrentRate)
{
    typeInto(preview.inPointField(), "0:00:03;05");
    // At the initial 25 frames a second, 3 seconds and 5 frames are 3 + 5 / 25 = 3.2. At 50 the
    // same point reads as frame 10: the rate changes the text and not the stored time.
    EXPECT_DOUBLE_EQ(points().inPoint(), 3.2);
    item->fill()->videoProperties()->setFrameRate(50);
    EXPECT_EQ(shownPoints(), "0:00:03;10 0:00:10;00");

    // Without a usable rate a time code cannot be turned into seconds, so the typed text is
    // dropped and the host hears nothing.
    item->fill()->videoProperties()->setFrameRate(0);
    typeInto(preview.inPointField(), "0:00:01;00", Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(points().inPoint(), 3.2);
    EXPECT_EQ(host.takeCalls(), QStringList{"setInPoint 3.2"});
}

TEST_F(VideoPreview, TheCustomScaleRectangleIsDraggedOverThePicture)
{
    const auto image = item->fill()->imageProperties();
    QWidget *overlay = preview.customScaleView();
    EXPECT_FALSE(overlay->isVisible());
    image->setScaleBehavior(QZScaleBehavior::customScale);
    image->setCustomImageBounds({0, 0, 960, 540});
    // Ends the undo group holding the setup above. Otherwise undoing the drag could take the scale
    // behaviour and the first bounds with it.
    host.undo.closeEventGroup();
    ASSERT_TRUE(overlay->isVisible());

    const QSizeF area = preview.previewContainer()->size();
    // The rectangle covers half the picture each way, so its centre lies a quarter in. Dragging
    // that to the middle moves it by a quarter of 1920 by 1080, which is 480 by 270.
    const QPointF quarter(area.width() / 4, area.height() / 4);
    test::drag(overlay, quarter, {quarter * 1.5, quarter * 2});
    EXPECT_TRUE(test::isNear(image->customImageBounds(), {480, 270, 960, 540}, 4));
    host.undo.undo();
    EXPECT_EQ(image->customImageBounds(), QRectF(0, 0, 960, 540));

    preview.setRepresentedObject(test::makeVideoItem());
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace qz
