/*
 * Tests the window around the inspector: arrow and undo keys, the layout of outline and divider,
 * closing and reopening, and the saved frame. Keys go to the native window, so Qt delivers them to
 * the focused control first and the window acts on what is left. Closing detaches the inspector
 * from its host, so a test that reopens the window sets the delegate again before showing it.
 */
#include <loupe/tests/shell/InspectorFixture.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Field.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QWindow>

namespace qz::test {
namespace {

using InspectorWindow = InspectorFixture;

TEST_F(InspectorWindow, ArrowKeysStepOnReleaseUnlessAnEditorTookThem)
{
    clickRow("Audio");
    clickTab("Properties");
    outline()->setFocus();
    host.takeCalls();
    QWindow *keys = window->windowHandle();

    QTest::keyPress(keys, Qt::Key_Left);
    // A held key also sends releases, marked as repeats by the last argument. They must not step,
    // so the host hears one step when the key is really let go.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Left, {}, {}, true);
    QCoreApplication::sendEvent(keys, &repeat);
    EXPECT_EQ(host.takeCalls(), QStringList());
    QTest::keyRelease(keys, Qt::Key_Left);
    QTest::keyClick(keys, Qt::Key_Right);
    EXPECT_EQ(host.takeCalls(), QStringList({"stepBackward", "stepForward"}));

    control<Field>(*page(), "Delay Time")->setFocus();
    QTest::keyClick(keys, Qt::Key_Left);
    // The text field used the key for its cursor and reported nothing. The slider moves one notch,
    // from 1 to 0.99, and the release that follows must not step backward as well.
    control<QSlider>(*page(), "Play Rate")->setFocus();
    QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_EQ(host.takeCalls(), QStringList("playRateChanged 0.99"));

    // Return leaves no control with the focus.
    typeInto(control<Field>(*page(), "Delay Time"), "2");
    QTest::keyClick(keys, Qt::Key_Right);
    EXPECT_EQ(host.takeCalls(), QStringList("stepForward"));
}

TEST_F(InspectorWindow, ArrowKeysAlsoStepFromAControlThatHasNoUseForThem)
{
    clickRow("Image");
    clickTab("Properties");
    host.takeCalls();

    for (QWidget *focused :
         QWidgetList{control<QAbstractButton>(*page(), "Flip Vertically"), control<QAbstractButton>(*page(), "Default"),
                     control<QComboBox>(*page(), "Scale Behavior")}) {
        // Each control must leave the key unused and still keep the focus.
        focused->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        EXPECT_EQ(host.takeCalls(), QStringList("stepForward"));
        EXPECT_TRUE(focused->hasFocus());
    }
}

TEST_F(InspectorWindow, TheDividerLeavesTheWholeScrollBarToTheOutline)
{
    const int fullWidth = outline()->width();
    for (int i = 0; i < 30; ++i)
        inspector->addItems({makeCustomItem()});
    QScrollBar *bar = outline()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    settle();
    // The divider's grab area lies next to the scroll bar, so the bar's outermost column is the
    // one it would cover first.
    EXPECT_EQ(window->childAt(bar->mapTo(window.get(), QPoint(bar->width() - 1, 100))), bar);

    inspector->setItems({cue});
    // With one row left the scroll bar goes, and the outline must return to its earlier width.
    // That happens in a later layout pass, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outline()->width() == fullWidth; }));
}

TEST_F(InspectorWindow, TheOutlineAndItsDividerStartAtTheTop)
{
    EXPECT_EQ(outline()->mapTo(window.get(), QPoint()).y(), 0);
    const QWidget *strip = window->findChild<QWidget *>("grabStrip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->mapTo(window.get(), QPoint()).y(), 0);
    EXPECT_EQ(strip->height(), outline()->window()->height());
}

TEST_F(InspectorWindow, UndoAndRedoGoToTheHostsManager)
{
    clickRow("Image");
    const auto properties = image->fill()->imageProperties();
    properties->setFlippedVertically(true);
    QTest::keySequence(window->windowHandle(), QKeySequence::Undo);
    EXPECT_FALSE(properties->isFlippedVertically());
    QTest::keySequence(window->windowHandle(), QKeySequence::Redo);
    EXPECT_TRUE(properties->isFlippedVertically());
}

TEST_F(InspectorWindow, ClosingOrHidingTellsTheHostOnceAndLetsGo)
{
    clickRow("Audio");
    clickTab("Properties");
    // Key_unknown ends the typing without Return, so the 3 is still uncommitted. Closing has to
    // commit it, which the delay time of 3.0 shows further down.
    typeInto(control<Field>(*page(), "Delay Time"), "3", Qt::Key_unknown);
    host.takeCalls();

    window->showMinimized();
    window->showNormal();
    EXPECT_EQ(host.takeCalls(), QStringList());

    window->close();
    // The window is already closed, so hiding it must not report a second time.
    window->hide();
    EXPECT_EQ(host.takeCalls(), QStringList("willClose"));
    EXPECT_EQ(audio->property("delayTime"), 3.0);
    EXPECT_EQ(inspector->delegate(), nullptr);
    EXPECT_EQ(inspector->effectsController(), nullptr);
    EXPECT_EQ(host.preview.parent(), nullptr);

    // Closing cleared only the inspector's delegate. The window still knows its host, and so
    // reports the next hiding too.
    window->showWindow();
    window->hide();
    EXPECT_EQ(host.takeCalls(), QStringList("willClose"));
}

TEST_F(InspectorWindow, ItWorksAgainAfterReopening)
{
    Controller accessory;
    // Showing Properties on the video page now is what makes the last click on Video report a
    // scale mode. The image page has not shown it, so reopening reports the selection alone.
    clickRow("Video");
    clickTab("Properties");
    clickRow("Image");
    for (const bool isReloadedWhileClosed : {false, true}) {
        window->close();
        if (isReloadedWhileClosed) {
            // In the second round the outline reloads while closed and ends up empty, so reopening
            // has to fill it and find the selected image again.
            NotificationCenter::instance().post(LoupeOutlineViewController::itemDidReorderChildrenNotification);
            settle();
            EXPECT_EQ(outline()->model()->rowCount(), 0);
        }
        host.takeCalls();
        host.accessory = &accessory;
        inspector->setDelegate(&host);
        window->showWindow();
        settle();
        EXPECT_EQ(host.takeCalls(), QStringList("selected Image"));
        EXPECT_TRUE(host.preview.isVisible());
        EXPECT_TRUE(accessory.isVisible());
    }

    clickRow("Video");
    EXPECT_EQ(host.takeCalls(), QStringList({"setScaleMode 0 4", "selected Video"}));
    EXPECT_EQ(accessory.representedObject(), video);
}

TEST_F(InspectorWindow, TheHostMayDeleteTheWindowAsItCloses)
{
    // The host is told from inside hide(), so the window is destroyed while its own function is
    // still running and must not touch its members afterwards.
    QObject::connect(&host, &TestHost::told, [&] { window.reset(); });
    window->hide();
    EXPECT_EQ(window, nullptr);
}

TEST(NewInspectorWindow, HandsOnOnlyTheDelegateItIsBuiltWithAndRestoresItsFrame)
{
    TestHost host;
    {
        LoupeWindowController first;
        EXPECT_FALSE(first.isWindowLoaded());
        first.showWindow();
        // The window has loaded and built its inspector by now, so a delegate set this late stays
        // with the window and is not passed on.
        first.setDelegate(&host);
        EXPECT_EQ(first.inspectorViewController()->delegate(), nullptr);
        EXPECT_LT(first.palette().color(QPalette::Window).lightness(), 64);

        first.resize(700, 10);
        settle();
        // The height of 10 is raised to the window's minimum of 400.
        EXPECT_EQ(first.height(), 400);
        first.setGeometry(30, 40, 720, 450);
        settle();
    }
    // The first window is gone by now, so the second can only get this frame from what was stored.
    LoupeWindowController second;
    second.showWindow();
    EXPECT_EQ(second.geometry(), QRect(30, 40, 720, 450));
}

TEST(NewInspectorWindow, AFrameSavedOffTheScreenOpensOnIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The first frame lies wholly beyond the lower right corner. The second starts on the screen
    // but is 200 points wider than it, so it has to shrink as well as move.
    for (const QRect &saved : {QRect(available.right() + 400, available.bottom() + 300, 720, 450),
                               QRect(available.x() + 100, available.y() + 20, available.width() + 200, 450)}) {
        {
            LoupeWindowController first;
            first.showWindow();
            first.setGeometry(saved);
            settle();
        }
        LoupeWindowController second;
        second.showWindow();
        settle();
        EXPECT_TRUE(available.contains(second.frameGeometry())) << saved.x();
    }
}

} // namespace
} // namespace qz::test
