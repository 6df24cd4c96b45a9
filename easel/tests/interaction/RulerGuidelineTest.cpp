/*
 * Checks the guidelines that are pulled out of the rulers, moved, dropped back and snapped to. The
 * tests drag from a point on a ruler or on an existing line and compare the host's list of
 * guidelines, the read-out, the cursor and single pixels. Positions are document coordinates,
 * while the read-out divides them by the host's ratio and appends its label.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/element/EaselCursor.h>
#include <easel/tests/interaction/InteractionFixture.h>

#include <QLabel>

#include <limits>

namespace qz::test {
namespace {

using enum QZRulerGuidelineOrientation;

class RulerGuidelines : public InteractionFixture
{
protected:
    EaselRulerGuidelinePtr addGuideline(QZRulerGuidelineOrientation orientation, double location)
    {
        // The guideline enters the host's list first; the canvas is then told, so that it draws a
        // line the host already has.
        canvas.guidelineNeedsDisplay(
            host.guidelines.emplace_back(std::make_shared<TestGuideline>(orientation, location)));
        return host.guidelines.last();
    }
    // Ten points before the visible area lies on a ruler: the top one yields horizontal
    // guidelines, the left one vertical.
    QPointF onTopRuler() const { return {300, canvas.visibleArea().top() - 10}; }
    QPointF onLeftRuler() const { return {canvas.visibleArea().left() - 10, 300}; }
};

TEST_F(RulerGuidelines, OneIsPulledOutOfARuler)
{
    host.ratio = 2;
    host.label = " mm";
    // Still on the ruler after this move, so the cursor changes but no guideline exists yet.
    pressAndMove(onLeftRuler(), onLeftRuler() + QPointF(5, 0));
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->cursor(),
              easelCursor(EaselCursor::scaleLeftRight));
    EXPECT_TRUE(host.guidelines.isEmpty());

    moveTo({120, 300});
    moveTo({150, 300});
    // 150 divided by the ratio of 2 gives 75.0, while the stored location stays 150.
    EXPECT_EQ(readOut(), "75.0 mm");
    release();
    ASSERT_EQ(canvas.verticalRulerGuidelines().size(), 1);
    EXPECT_TRUE(canvas.horizontalRulerGuidelines().isEmpty());
    EXPECT_EQ(host.guidelines[0]->location(), 150);
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(isScreenUpToDate());

    EXPECT_EQ(undoAll(), QStringList{"Insert Guideline"});
    EXPECT_TRUE(host.guidelines.isEmpty());
}

TEST_F(RulerGuidelines, TheReadOutAndTheToolbarAgreeOnAnUnusableRatio)
{
    host.label = "mm";
    // For each of these the ratio counts as 1, so 150 reads as 150.0. The smallest denormal is
    // positive and finite, yet dividing by it overflows to infinity.
    for (const double ratio : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(ratio);
        host.ratio = ratio;
        canvas.updateUnitScaling();
        pressAndMove(onLeftRuler(), {120, 300});
        moveTo({150, 300});
        EXPECT_EQ(readOut(), "150.0mm");
        canvas.setRulerEchoCursorLocation(view()->mapToGlobal(canvas.scrollView()->mapFromDocument({150, 300})));
        EXPECT_EQ(CanvasInternals::toolbarViewController(canvas)->findChild<QLabel *>("X")->text(), "150.0mm");
        release();
        // Otherwise the line left at 150 would still be there in the next round.
        host.guidelines.clear();
    }
}

TEST_F(RulerGuidelines, NoneIsLeftWhenDroppedBackOrHidden)
{
    // The guideline is in the host's list before the release, so dropping it back on the ruler has
    // to take it out again without an undo step.
    pressAndMove(onTopRuler(), {300, 100});
    EXPECT_EQ(host.guidelines.size(), 1);
    moveTo(onTopRuler());
    release();
    host.showsGuidelines = false;
    drag(onTopRuler(), {300, 100});
    EXPECT_TRUE(host.guidelines.isEmpty());
    EXPECT_FALSE(host.history.canUndo());
}

TEST_F(RulerGuidelines, TwoMoveTogetherFromTheirCrossing)
{
    const auto level = addGuideline(horizontal, 100);
    const auto upright = addGuideline(vertical, 200);
    // The press is 2 and 1 points off the lines, yet both end exactly at the pointer, at 250 and
    // 130, and not at 248 and 129. One undo step covers the pair.
    pressAndMove({202, 101}, {250, 130});
    EXPECT_EQ(readOut(), "x: 250.0 pt  y: 130.0 pt");
    release();

    EXPECT_EQ(undoAll(), QStringList{"Move Guideline"});
    EXPECT_EQ(QPointF(upright->location(), level->location()), QPointF(200, 100));
    host.history.redo();
    EXPECT_EQ(QPointF(upright->location(), level->location()), QPointF(250, 130));
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(RulerGuidelines, OneDraggedOutOfViewIsDeleted)
{
    const auto guideline = addGuideline(horizontal, 100);
    // Beyond the visible area the read-out goes and a picture cursor replaces the resize arrows,
    // to announce the deletion. The removed guideline keeps its old location, 100.
    pressAndMove({300, 100}, onTopRuler());
    EXPECT_EQ(readOut(), "");
    EXPECT_FALSE(cursor().pixmap().isNull());
    EXPECT_NE(cursor(), easelCursor(EaselCursor::scaleUpDown));
    release();
    EXPECT_TRUE(host.guidelines.isEmpty());
    EXPECT_EQ(guideline->location(), 100);
    EXPECT_TRUE(isScreenUpToDate());
}

// At a magnification of 2 the reach is 1.5 in document units. A tie at 100.5 goes to the first
// line; 102.4 is 1.4 from the second and finds it; 102.5 is exactly 1.5 away and finds nothing.
TEST_F(RulerGuidelines, TheNearestWithinThreeScreenPointsIsFound)
{
    const auto first = addGuideline(horizontal, 100);
    const auto second = addGuideline(horizontal, 101);
    canvas.setMagnificationFactor(2);
    EXPECT_EQ(canvas.guidelinesUnderPoint({0, 100.5}).horizontal, first);
    EXPECT_EQ(canvas.guidelinesUnderPoint({0, 102.4}).horizontal, second);
    EXPECT_TRUE(canvas.guidelinesUnderPoint({100, 102.5}).isEmpty());
    EXPECT_EQ(canvas.scrollView()->menuAt({0, 100})->actions().first()->text(), "contextMenuForGuidelines");
}

TEST_F(RulerGuidelines, FixedOnesCrossTheMarginsAndSnapWhileHidden)
{
    addGuideline(horizontal, 100);
    host.fixedGuidelines = {std::make_shared<TestGuideline>(vertical, 200)};
    // An ordinary guideline stops at the canvas edge, while a fixed one carries on into the
    // margin.
    EXPECT_TRUE(isNear(colorAt({10, 100}), Qt::cyan));
    EXPECT_FALSE(isNear(colorAt({-10, 100}), Qt::cyan));
    EXPECT_TRUE(isNear(colorAt({200, -10}), canvas.fixedGuidelineColor()));

    host.showsGuidelines = false;
    canvas.setAlwaysShowFixedGuidelines(false);
    EXPECT_TRUE(isNear(colorAt({200, 100}), Qt::white));
    const auto element = add({300, 200, 50, 50});
    // The drag by (-96, -97) brings the corner to (204, 103). The fixed line at 200 pulls x in
    // although it is hidden, and shows itself meanwhile; the ordinary one at 100 does not act
    // while hidden.
    pressAndMove({320, 220}, {224, 123});
    EXPECT_EQ(element->bounds().topLeft(), QPointF(200, 103));
    EXPECT_TRUE(isNear(colorAt({200, 500}), canvas.fixedGuidelineColor()));

    host.showsGuidelines = true;
    // With guidelines shown again, y = 102 snaps to 100.
    moveTo({224, 122});
    EXPECT_EQ(element->bounds().topLeft(), QPointF(200, 100));
}

} // namespace
} // namespace qz::test
