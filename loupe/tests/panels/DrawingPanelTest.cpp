/*
 * Works the drawing panel through its own controls and compares the image properties of the item's
 * fill, the rows and texts on display, and the calls the host recorded. Taking the host's calls
 * also clears them, so several tests take them once after show() to drop what showing the item
 * caused. Edits land on host.undo, which the tests use both to revert and to prove that nothing
 * was recorded.
 */
#include <loupe/panels/LoupeMediaDrawingPropertiesViewController.h>
#include <loupe/tests/panels/PanelFixture.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QTest>

namespace qz::test {
namespace {

class DrawingPanel : public PanelFixture<LoupeMediaDrawingPropertiesViewController>
{
protected:
    // Reads the texts on display, not the model, in the order Top, Left, Right, Bottom that the
    // expected lists follow.
    QStringList insets() const
    {
        return {field("Top")->text(), field("Left")->text(), field("Right")->text(), field("Bottom")->text()};
    }

    // Prepares the properties before show() hands the item its undo stack, so none of this becomes
    // an undo step. Null bounds count as the whole picture, with all insets zero.
    std::shared_ptr<QZMediaFillImageProperties> showCustomScaled(QSizeF naturalSize, QRectF bounds = {})
    {
        const auto item = makeImageItem();
        const auto image = item->fill()->imageProperties();
        image->setNaturalSize(naturalSize);
        image->setScaleBehavior(QZScaleBehavior::customScale);
        image->setCustomImageBounds(bounds);
        show(item);
        return image;
    }
};

TEST_F(DrawingPanel, ScaleBehaviourDecidesTheRowsAndReachesModelAndHost)
{
    const auto image = show(makeImageItem())->fill()->imageProperties();
    // Showing an item already tells the host its scale mode, but is no edit and cannot be undone.
    EXPECT_EQ(host.takeCalls(), QStringList("setScaleMode 0 4"));
    EXPECT_FALSE(host.undo.canUndo());
    EXPECT_EQ(rows(), QStringList({"Scale Behavior", "Scale Alignment", "Flip Horizontally", "Flip Vertically"}));

    choose(popUp("Scale Alignment"), "Top Right");
    choose(popUp("Scale Behavior"), "Stretch to Fill");
    EXPECT_EQ(host.takeCalls(), QStringList({"setScaleMode 0 2", "setScaleMode 3 2"}));
    EXPECT_EQ(rows(), QStringList({"Scale Behavior", "Flip Horizontally", "Flip Vertically"}));

    choose(popUp("Scale Behavior"), "Custom Scale");
    // With no bounds stored, Custom Scale starts from the full natural size, which gives zero
    // insets.
    EXPECT_EQ(image->customImageBounds(), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(insets(), QStringList({"0", "0", "0", "0"}));
    EXPECT_TRUE(rows().contains("Top"));

    host.undo.undo();
    EXPECT_EQ(popUp("Scale Behavior")->currentText(), "Stretch to Fill");
    // Undo changes the preview too, so the host is told the restored mode.
    EXPECT_EQ(host.takeCalls().last(), "setScaleMode 3 2");
}

TEST_F(DrawingPanel, InsetsAreTypedSteppedAndUndone)
{
    const auto image = showCustomScaled({1920, 1080});
    typeInto(field("Top"), "80");
    // The top edge moves down by 80 and the bottom edge stays, so the height is 1080 - 80 = 1000.
    EXPECT_EQ(image->customImageBounds(), QRectF(0, 80, 1920, 1000));

    // 1081 is one more than the picture's height. A refused entry puts the last accepted text
    // back.
    for (const char *refused : {"1081", "-1", "much", ""}) {
        typeInto(field("Top"), refused);
        EXPECT_EQ(field("Top")->text(), "80") << refused;
    }
    // One undo returns to zero and leaves nothing behind, so the four refused entries made no undo
    // steps.
    host.undo.undo();
    EXPECT_EQ(insets(), QStringList({"0", "0", "0", "0"}));
    EXPECT_FALSE(host.undo.canUndo());

    // The step starts from what is being typed, and stops at the picture's width.
    typeInto(field("Right"), "1919", Qt::Key_unknown);
    // Even in steps of one, three presses from 1919 would pass 1920 if nothing held the value
    // there.
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(control<Stepper>(*panel, "Right"), Qt::Key_Up);
    EXPECT_EQ(image->customImageBoundsRight(), 1920);
}

TEST_F(DrawingPanel, InsetsFollowANaturalSizeThatArrivesLate)
{
    const auto image = showCustomScaled({0, 0});
    image->setNaturalSize({800, 600});
    EXPECT_EQ(insets(), QStringList({"0", "0", "0", "0"}));
    typeInto(field("Bottom"), "100");
    EXPECT_EQ(image->customImageBounds(), QRectF(0, 0, 800, 500));

    image->setNaturalSize({1000, 600});
    // The bounds keep their 800 x 500 while the picture grows, so Right becomes 1000 - 800 = 200
    // and Bottom stays 600 - 500 = 100.
    EXPECT_EQ(insets(), QStringList({"0", "0", "200", "100"}));
}

TEST_F(DrawingPanel, NegativeInsetsAreShownAndLeftAlone)
{
    const QRectF bounds(-20, 10.125, 2000, 500);
    const auto image = showCustomScaled({1920, 1080}, bounds);
    field("Left")->setFocus();
    // Tab leaves fields in which nothing was typed. Writing their texts back could round 10.125 or
    // refuse -20, and would add an undo step.
    for (int stop = 0; stop < 6; ++stop)
        QTest::keyClick(stack.focusWidget(), Qt::Key_Tab);

    EXPECT_EQ(field("Left")->text(), "-20");
    EXPECT_EQ(image->customImageBounds(), bounds);
    EXPECT_FALSE(host.undo.canUndo());
}

TEST_F(DrawingPanel, FlipsAreReportedTogetherAndOnlyForAClick)
{
    const auto image = show(makeImageItem())->fill()->imageProperties();
    host.takeCalls();
    for (const char *caption : {"Flip Horizontally", "Flip Vertically"})
        QTest::keyClick(control<QCheckBox>(*panel, caption), Qt::Key_Space);
    // One call carries both flips, so the second click repeats the horizontal state.
    EXPECT_EQ(host.takeCalls(), QStringList({"setFlipped true false", "setFlipped true true"}));
    EXPECT_TRUE(image->isFlippedVertically());

    host.undo.undo();
    EXPECT_FALSE(control<QCheckBox>(*panel, "Flip Vertically")->isChecked());
    // An undone flip updates the check box without a call to the host.
    EXPECT_EQ(host.takeCalls(), QStringList());
}

TEST_F(DrawingPanel, RotationIsForVideoAndCustomScaleIsNotForLiveVideo)
{
    const auto live = show(makeLiveVideoItem())->fill()->imageProperties();
    host.takeCalls();
    choose(popUp("Scale Behavior"), "Custom Scale");
    // Set on the model directly, as live video has no row for it; the host must not hear of it
    // either.
    live->setNativeRotation(NativeRotation::rotation90);
    EXPECT_EQ(live->scaleBehavior(), QZScaleBehavior::scaleToFit);
    EXPECT_FALSE(host.takeCalls().contains("setNativeRotation 90"));
    EXPECT_FALSE(rows().contains("Native Rotation"));

    const auto video = show(makeVideoItem())->fill()->imageProperties();
    host.takeCalls();
    choose(popUp("Native Rotation"), "270\u00B0");
    choose(popUp("Scale Behavior"), "Custom Scale");
    EXPECT_EQ(video->nativeRotation(), NativeRotation::rotation270);
    EXPECT_EQ(host.takeCalls(), QStringList({"setNativeRotation 270", "setScaleMode 2 4"}));
}

TEST_F(DrawingPanel, AnItemWithoutAFillShowsBlanksAndTakesNoPendingEdit)
{
    const auto image = showCustomScaled({1920, 1080});
    // Key_unknown stands where a committing key would, so the 50 is still pending when the next
    // item is shown. It must then be dropped, not written to the old item.
    typeInto(field("Top"), "50", Qt::Key_unknown);
    const auto bare = makeImageItem();
    bare->setFill(nullptr);
    show(bare);

    EXPECT_EQ(insets(), QStringList({"", "", "", ""}));
    EXPECT_EQ(popUp("Scale Behavior")->currentIndex(), -1);
    EXPECT_EQ(image->customImageBoundsTop(), 0);
}

} // namespace
} // namespace qz::test
