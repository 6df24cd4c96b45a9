/*
 * Drives a canvas with pointer and key input and checks what moves, nudges, resizes, rotations,
 * pans and new shapes do to the frames, the screen and the undo history. A test starts from two
 * elements, one at (100, 100) and one at (500, 400), and its coordinates are canvas points worked
 * out from those frames. Modifiers given to hold() stay in force until the next hold(), so their
 * place among press, move and release is part of the case. undoAll() yields the names of the steps
 * it undid, which shows how many a gesture left.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/element/EaselCursor.h>
#include <easel/tests/interaction/InteractionFixture.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/Rect.h>

namespace qz::test {
namespace {

constexpr QRectF start(100, 100, 120, 60);

/// Carries a rectangle of its own along with its frame and rotation, as an element does its media; carried back, it
/// would miss its place by rounding, so it puts it back as carriedPlace() kept it.
class CarryingElement : public WordyElement
{
public:
    explicit CarryingElement(UndoManager &history)
        : m_history(history)
    {}

    UndoManager *undoManager() const { return &m_history; }

    // Scales the media by the ratio of the new frame to the old one and keeps its relative place:
    // if a frame at x 300 doubles its width in place, media at x 310 goes to 320. The old frame
    // needs a width and a height, since both scales divide by them.
    void setBounds(const QRectF &frame) override
    {
        const QRectF old = bounds();
        const double sx = frame.width() / old.width();
        const double sy = frame.height() / old.height();
        media = {frame.x() + (media.x() - old.x()) * sx, frame.y() + (media.y() - old.y()) * sy, media.width() * sx,
                 media.height() * sy};
        // Comes last, because the lines above still need the old frame from bounds().
        WordyElement::setBounds(frame);
    }

    /// As a model element does, it registers the step that redoes the canvas's undo of a rotation.
    void setRotation(double rotation) override
    {
        // The place is captured before anything changes. On undo, setRotation() runs first and
        // records the opposite step; only then do frame and rotation match the captured ones, so
        // that carried() accepts them and puts the media back.
        const auto restore = [carried = carriedPlace()](CarryingElement &element, double value) {
            element.setRotation(value);
            carried(element);
        };
        recordUndo(this, restore, this->rotation());
        // Turns only the centre, about the frame's centre and by the difference between new and
        // old rotation; the media's size stays. It must run before the base class stores the new
        // rotation, or the difference would be zero.
        media.moveCenter(rotationAbout(bounds().center(), rotation - this->rotation()).map(media.center()));
        WordyElement::setRotation(rotation);
    }

    CarriedPlace carriedPlace() const override
    {
        // Copies the values into the closure, so later changes to this element don't reach it.
        // When called, it restores the media only if frame and rotation are exactly those
        // captured, and otherwise leaves the carried result alone.
        return [media = media, frame = bounds(), rotation = rotation()](EaselElement &element) {
            auto &self = dynamic_cast<CarryingElement &>(element);
            if (exactlyEqual(self.bounds(), frame) && self.rotation() == rotation)
                self.media = media;
        };
    }

    // None of these numbers has an exact binary form, so scaling or turning the media there and
    // back is prone to rounding errors that the exact comparison in the undo test would catch.
    QRectF media{310.3, 257.7, 61.1, 33.3};

private:
    // Held by reference, so the history must outlive the element.
    UndoManager &m_history;
};

class Transform : public InteractionFixture
{
protected:
    // Sends one press and then a release and a press for each repeat, as auto-repeat does, so the
    // element gets repeats + 1 steps. The key is still down afterwards; the caller sends the final
    // release, which ends the undo step.
    void holdArrow(Qt::Key key, int repeats)
    {
        sendKey(key, true);
        for (int i = 0; i < repeats; ++i) {
            sendKey(key, false, true);
            sendKey(key, true, true);
        }
    }

    std::shared_ptr<WordyElement> element = add<WordyElement>(start);
    std::shared_ptr<TestElement> other = add({500, 400, 170, 90});
};

TEST_F(Transform, AMoveSnapsShowsItsGuidesAndUndoesInOneStep)
{
    // The pointer goes 403 to the right, which would put the left edge at 503; it snaps to the
    // neighbour's left edge at 500. The guide is then looked for at y 330, in the space between
    // the element's bottom at 260 and the neighbour's top at 400.
    pressAndMove({150, 130}, {553, 230});
    EXPECT_EQ(element->bounds(), QRectF(500, 200, 120, 60));
    EXPECT_EQ(readOut(), "1 pt");
    EXPECT_TRUE(isNear(colorAt({500, 330}), canvas.dynamicGuidelineColor()));
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->echoSelection(), std::pair(200.0, 260.0));
    EXPECT_TRUE(isScreenUpToDate());

    // Command turns snapping off without a pointer move, so the edge goes to the unsnapped 503 at
    // once and the guides vanish.
    hold(command);
    EXPECT_EQ(element->bounds().left(), 503);
    EXPECT_TRUE(canvas.dynamicGuidelines().isEmpty());
    hold({});
    moveTo({553, 250});
    release();
    EXPECT_EQ(readOut(), "");
    EXPECT_TRUE(isScreenUpToDate());
    EXPECT_TRUE(isNear(colorAt({500, 330}), Qt::white));

    EXPECT_EQ(undoAll(), QStringList{"Move"});
    EXPECT_EQ(element->bounds(), start);
    EXPECT_TRUE(isScreenUpToDate());
    // Redo must lead to the place of the last move, 120 below the start, and not to one the drag
    // passed through.
    host.history.redo();
    EXPECT_EQ(element->bounds(), QRectF(500, 220, 120, 60));
    EXPECT_EQ(undoAll(), QStringList{"Move"});
}

TEST_F(Transform, AMoveSnapsToWhereANeighbourHasGoneSinceTheStepBefore)
{
    // With revisions the canvas keeps a picture, and a drag reads what the elements that stay put offer once for many
    // steps.
    element->revision = 1;
    other->revision = 1;
    // Only a repaint of the whole view makes a picture.
    view()->update();
    settle();
    // Several steps over unchanged neighbours, so that whatever the drag reads once for many steps
    // is in use before the neighbour moves below.
    pressAndMove({150, 130}, {553, 230});
    moveTo({554, 230});
    moveTo({553, 230});
    EXPECT_EQ(element->bounds().left(), 500);

    // Marked before and after the change, so that both the old and the new place get redrawn.
    canvas.markForDisplay(other);
    other->setBounds(other->bounds().translated(40, 0));
    other->revision = 2;
    canvas.markForDisplay(other);
    settle();
    moveTo({593, 230});
    EXPECT_EQ(element->bounds().left(), 540);
    EXPECT_TRUE(isScreenUpToDate());
    // The neighbour now spans 540 to 710 with its middle at 625. The unsnapped right edge is at
    // 503 + 120 = 623, so it snaps by 2 and the left edge lands on 505.
    moveTo({553, 230});
    EXPECT_EQ(element->bounds().left(), 505) << "to the neighbour's middle: its old edge no longer pulls";
    EXPECT_TRUE(isScreenUpToDate());

    host.elements.removeOne(other);
    canvas.markForDisplay(other);
    settle();
    moveTo({593, 230});
    // With the neighbour gone nothing pulls, and the edge stays at the plain 100 + 443.
    EXPECT_EQ(element->bounds().left(), 543);
    release();
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Transform, TheSnapDistanceIsOneOnScreen)
{
    canvas.setMagnificationFactor(0.5);
    // The left edge would come to 510, 10 canvas points from the guide at 500. At half size that
    // is only 5 on screen, which is still within reach.
    drag({150, 130}, {560, 230});
    EXPECT_EQ(element->bounds().left(), 500);
}

TEST_F(Transform, AMoveFindsEqualGaps)
{
    add({240, 400, 50, 90});
    // The neighbours leave 290 to 500 free. Less the element's 120 that is 90, or 45 on each side,
    // so the left edge belongs at 335; the pointer alone would put it at 333. The colour is read
    // in the right-hand gap, from 455 to 500.
    pressAndMove({150, 130}, {383, 440});
    EXPECT_EQ(element->bounds().left(), 335);
    EXPECT_TRUE(isNear(colorAt({478, 445}), canvas.dynamicGuidelineColor()));
    release();
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Transform, ShiftKeepsToAnAxisAndAKeyAloneMovesNothing)
{
    element->setBounds(start.translated(403, 0));
    press({550, 130});
    hold(shift);
    EXPECT_EQ(element->bounds(), start.translated(403, 0)) << "though a guide is in reach";
    // The pointer has gone (-430, 20) since the press. Shift keeps the longer, horizontal part,
    // and 403 - 430 gives -27; letting go of it brings back the 20 downwards.
    moveTo({120, 150});
    EXPECT_EQ(element->bounds(), start.translated(-27, 0));
    hold({});
    EXPECT_EQ(element->bounds(), start.translated(-27, 20));
}

TEST_F(Transform, OptionMovesCopiesAndLeavesTheUndoToTheHost)
{
    hold(option);
    press({150, 130});
    EXPECT_EQ(cursor(), Qt::DragCopyCursor);
    // Two moves within one drag must still make a single copy, which ends at the whole distance
    // from the press, (20, 110), while the source stays put.
    moveTo({160, 230});
    moveTo({170, 240});
    release();
    ASSERT_EQ(host.elements.size(), 3);
    EXPECT_EQ(host.selection, QList<int>{2});
    EXPECT_EQ(host.elements[2]->bounds(), start.translated(20, 110));
    EXPECT_EQ(element->bounds(), start);
    EXPECT_FALSE(host.history.canUndo());
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Transform, AHeldArrowIsOneStepAndEachPressAnother)
{
    select({0, 1});
    // Five steps of 1 to the right make one undo step, closed by the release. The shifted press
    // that follows moves 50 up and makes the second.
    holdArrow(Qt::Key_Right, 4);
    sendKey(Qt::Key_Right, false);
    hold(shift);
    type(Qt::Key_Up);
    EXPECT_EQ(element->bounds(), start.translated(5, -50));
    EXPECT_EQ(readOut(), "");
    EXPECT_TRUE(isScreenUpToDate());
    EXPECT_EQ(undoAll(), (QStringList{"Move", "Move"}));
    EXPECT_EQ(element->bounds(), start);
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 400));
}

TEST_F(Transform, AHeldOptionArrowDuplicatesOnce)
{
    select({0});
    hold(option);
    // Three presses reach the canvas, but only the first makes a copy; the other two move that
    // copy on, to 3 below the source.
    holdArrow(Qt::Key_Down, 2);
    sendKey(Qt::Key_Down, false);
    ASSERT_EQ(host.elements.size(), 3);
    EXPECT_EQ(host.elements[2]->bounds(), start.translated(0, 3));
    EXPECT_FALSE(host.history.canUndo());
}

TEST_F(Transform, NudgesAndDragsStayApart)
{
    canvas.moveElements({other}, {0, 30});
    pressAndMove({150, 130}, {170, 150});
    // An arrow typed in mid-drag must neither move the element nor split the drag's undo step: the
    // result is exactly the pointer's (30, 30).
    type(Qt::Key_Left);
    moveTo({180, 160});
    release();
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 430));
    EXPECT_EQ(element->bounds(), start.translated(30, 30));
    EXPECT_EQ(undoAll(), (QStringList{"Move", "Move"}));
    EXPECT_EQ(element->bounds(), start);
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 400));
}

TEST_F(Transform, AHostsMoveIsAStepOfItsOwn)
{
    drag({150, 130}, {170, 150});
    canvas.moveElements({other}, {0, 30});
    ASSERT_EQ(host.history.undoActionName(), "Move");
    host.history.undo();
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 400));
    EXPECT_EQ(element->bounds(), start.translated(20, 20));

    host.history.undo();
    EXPECT_EQ(element->bounds(), start);
    // A click on empty canvas between undo and redo must not register anything, as that would drop
    // the steps still to be redone.
    click({300, 300});
    host.history.redo();
    EXPECT_EQ(element->bounds(), start.translated(20, 20));
    host.history.redo();
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 430));

    // Between an arrow's press and its release the host's move still stands apart.
    select({0});
    sendKey(Qt::Key_Right, true);
    canvas.moveElements({other}, {0, 10});
    sendKey(Qt::Key_Right, false);
    EXPECT_EQ(undoAll(), (QStringList{"Move", "Move", "Move", "Move"}));
    EXPECT_EQ(element->bounds(), start);
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 400));
}

TEST_F(Transform, AHostsMoveOfTheDraggedElementEndsTheDragFirst)
{
    pressAndMove({150, 130}, {170, 150});
    // The drag's (20, 20) is closed as a step before the host's (0, 30) is applied. The pointer
    // moves after that no longer count, so the element stays at (20, 50) and two steps remain.
    canvas.moveElements({element}, {0, 30});
    EXPECT_EQ(operation(), MouseDragOperation::none);
    moveTo({190, 170});
    release();
    EXPECT_EQ(element->bounds(), start.translated(20, 50));

    EXPECT_EQ(undoAll(), (QStringList{"Move", "Move"}));
    EXPECT_EQ(element->bounds(), start);
    host.history.redo();
    EXPECT_EQ(element->bounds(), start.translated(20, 20));
    host.history.redo();
    EXPECT_EQ(element->bounds(), start.translated(20, 50));
}

TEST_F(Transform, EachOfAHostsMovesInOneEventIsAStep)
{
    // No event is handled between the two calls, so the steps have to be kept apart by the canvas
    // and not by the event loop's turn.
    canvas.moveElements({other}, {0, 30});
    canvas.moveElements({other}, {0, 10});
    host.history.undo();
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 430));
    host.history.undo();
    EXPECT_EQ(other->bounds().topLeft(), QPointF(500, 400));
    EXPECT_FALSE(host.history.canUndo());
}

TEST_F(Transform, ASubclassMayRefuseAPlace)
{
    struct FencedCanvas : EaselViewController
    {
        bool validateNewElementBounds(const QRectF &bounds) override { return bounds.right() <= 230; }
    } fenced;
    fenced.setDataSource(&host);
    fenced.setSelectionController(&host);
    host.selection = {0};
    // The right edge goes from 220 to 230, which is just allowed; the next move would make it 231
    // and is refused, leaving the first in place.
    fenced.moveElements({element}, {10, 0});
    fenced.moveElements({element}, {1, 0});
    EXPECT_EQ(element->bounds(), start.translated(10, 0));
}

TEST_F(Transform, AResizeFollowsTheKeysInMidDrag)
{
    select({0});
    pressAndMove({220, 160}, {300, 180});
    EXPECT_EQ(element->bounds(), QRectF(100, 100, 200, 80));
    EXPECT_EQ(readOut(), "2 pt");
    // The original ratio is 2 to 1, so the dragged height of 80 gives a width of 160.
    hold(shift);
    EXPECT_EQ(element->bounds(), QRectF(100, 100, 160, 80));
    // Option replaces shift here and mirrors the drag about the centre: 80 more on the left and
    // right and 20 more at the top and bottom make 120 + 160 by 60 + 40.
    hold(option);
    EXPECT_EQ(element->bounds(), QRectF(20, 80, 280, 100));
    EXPECT_EQ(toolbarSize(), QSizeF(280, 100));
    release();
    EXPECT_TRUE(isScreenUpToDate());
    EXPECT_EQ(undoAll(), QStringList{"Resize"});
    EXPECT_EQ(element->bounds(), start);
    host.history.redo();
    EXPECT_EQ(element->bounds(), QRectF(20, 80, 280, 100));
}

TEST_F(Transform, AResizeOrRotationThatTheElementRefusesLeavesNoStep)
{
    // Refuses any frame or rotation other than its own, as an element does a value it cannot store.
    struct Fixed : WordyElement
    {
        void setBounds(const QRectF &bounds) override
        {
            if (bounds == start)
                WordyElement::setBounds(bounds);
        }
        void setRotation(double rotation) override
        {
            if (rotation == 0)
                WordyElement::setRotation(rotation);
        }
    };
    const auto fixed = std::make_shared<Fixed>();
    fixed->setBounds(start);
    // Takes the place of the fixture's element at index 0, so that the drags below reach the
    // refusing one.
    host.elements[0] = fixed;
    select({0});
    drag({220, 160}, {300, 180});
    EXPECT_EQ(fixed->bounds(), start);
    hold(command);
    drag({220, 130}, {190, 210});
    hold({});
    EXPECT_EQ(fixed->rotation(), 0);
    EXPECT_EQ(undoAll(), QStringList());
}

TEST_F(Transform, AResizeSnapsToANeighboursWidthWithAnArrowOnBoth)
{
    select({0});
    // The dragged width is 120 + 46 = 166, near the neighbour's 170. The two arrows run 15 above
    // each element's top edge, where the colours are read.
    pressAndMove({220, 130}, {266, 130});
    EXPECT_EQ(element->bounds().width(), 170);
    for (const QPointF shaft : {QPointF(180, 85), QPointF(580, 385)})
        EXPECT_TRUE(isNear(colorAt(shaft), canvas.dynamicGuidelineColor()));
    EXPECT_TRUE(isScreenUpToDate());
    // The handle was taken without command, so pressing it now only stops the snapping and doesn't
    // turn the resize into a rotation.
    hold(command);
    EXPECT_EQ(element->bounds().width(), 166);
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Transform, ATurnedElementResizesThroughAFlip)
{
    // About its centre (160, 130) the turned element covers 130 to 190 across and 70 to 190 down,
    // so the press takes its lower right corner on screen.
    element->setRotation(270);
    select({0});
    pressAndMove({190, 190}, {200, 210});
    EXPECT_EQ(element->drawingBoundsNoShadow(true), QRectF(130, 70, 70, 140));
    EXPECT_EQ(cursor(), easelCursor(EaselCursor::scaleDiagLeft));
    // The dragged edge passes the fixed one at 70 and ends at 30, so the element now lies above it
    // with a height of 40, and the cursor changes to the other diagonal.
    moveTo({200, 30});
    EXPECT_EQ(element->drawingBoundsNoShadow(true), QRectF(130, 30, 70, 40));
    EXPECT_EQ(cursor(), easelCursor(EaselCursor::scaleDiagRight));
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Transform, CommandOnAHandleRotates)
{
    select({0});
    hold(command);
    // From the centre (160, 130) the pointer goes from straight right to (30, 80). That is an
    // angle of about 69.44 degrees downwards, which the rotation counts backwards from 360.
    pressAndMove({220, 130}, {190, 210});
    EXPECT_NEAR(element->rotation(), 360 - 69.44, 0.01);
    EXPECT_FALSE(host.history.isUndoRegistrationEnabled());
    hold(command | shift);
    EXPECT_EQ(element->rotation(), 270);
    EXPECT_EQ(cursor(), easelCursor(EaselCursor::rotateBottom));
    EXPECT_EQ(readOut(), "3 pt");
    release();
    EXPECT_TRUE(isScreenUpToDate());
    EXPECT_EQ(undoAll(), QStringList{"Rotate"});
    EXPECT_EQ(element->rotation(), 0);
}

TEST_F(Transform, UndoAndRedoPutBackWhatAnElementCarriesExactly)
{
    const auto carrier = std::make_shared<CarryingElement>(host.history);
    carrier->setBounds({300, 250, 120, 60});
    host.elements.append(carrier);
    struct State
    {
        QRectF frame;
        double rotation;
        QRectF media;
    };
    const auto now = [&] { return State{carrier->bounds(), carrier->rotation(), carrier->media}; };
    QList<State> states = {now()};

    drag({350, 280}, {383.4, 301.6});
    states.append(now());
    select({2});
    // Starts 1 point inside the corner, on the handle but still within the element.
    drag(carrier->bounds().bottomRight() - QPointF(1, 1), {488, 352});
    states.append(now());
    const QPointF side(carrier->bounds().right() - 1, carrier->bounds().center().y());
    hold(command);
    drag(side, side + QPointF(-30, 80));
    hold({});
    states.append(now());
    // Makes sure the last drag really rotated, or the rounds below would prove nothing about
    // rotation.
    ASSERT_EQ(host.history.undoActionName(), "Rotate");

    const auto isAt = [&](const State &state) {
        return exactlyEqual(carrier->bounds(), state.frame) && carrier->rotation() == state.rotation
               && exactlyEqual(carrier->media, state.media);
    };
    // Four states lie three steps apart. Going back and forth three times shows errors that add
    // up, and isAt() compares without any tolerance.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            host.history.undo();
            EXPECT_TRUE(isAt(states[i])) << "undone to " << i;
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            host.history.redo();
            EXPECT_TRUE(isAt(states[i])) << "redone to " << i;
        }
    }
}

TEST_F(Transform, CommandElsewherePansAndADragAtTheEdgeScrolls)
{
    canvas.setMagnificationFactor(2);
    const QPointF origin = canvas.scrollView()->scrollOrigin();
    hold(command);
    // Starts on the neighbour, yet nothing gets selected: the content follows the pointer by (50,
    // -20), so the scroll origin goes the opposite way.
    drag({520, 420}, {570, 400});
    EXPECT_TRUE(isNear(canvas.scrollView()->scrollOrigin(), origin + QPointF(-50, 20), 0.5));
    EXPECT_EQ(cursor(), Qt::OpenHandCursor);
    EXPECT_TRUE(host.selection.isEmpty());

    hold({});
    const QRectF visible = canvas.visibleArea();
    // The pointer ends 8 points beyond the left edge, and the view scrolls by just that much.
    pressAndMove({520, 420}, {visible.left() - 8, 420});
    EXPECT_NEAR(canvas.visibleArea().left(), visible.left() - 8, 0.5);
}

TEST_F(Transform, TheShapeToolSizesOneNewShape)
{
    canvas.setEditingMode(EaselEditingMode::Shape);
    moveTo({150, 130});
    EXPECT_EQ(cursor(), Qt::CrossCursor);
    // Starts over an existing element, which must not be moved; the new shape is put at the front
    // of the list.
    drag({150, 130}, {350, 250});
    EXPECT_EQ(host.elements.first()->bounds(), QRectF(150, 130, 200, 120));
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_FALSE(host.history.canUndo());

    // With no element from the host there is nothing to size, so the tool stays active.
    host.makeElement = [](QPointF) { return nullptr; };
    canvas.setEditingMode(EaselEditingMode::Shape);
    drag({150, 130}, {350, 250});
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Shape);
}

TEST_F(Transform, AStepRedrawsOnlyWhatIsNear)
{
    pressAndMove({150, 130}, {160, 140});
    // Reset after the first step, so that only the next one is counted. The count must be read
    // before isScreenUpToDate(), which repaints everything.
    other->drawCount = 0;
    moveTo({170, 150});
    EXPECT_EQ(other->drawCount, 0);
    EXPECT_TRUE(isScreenUpToDate());
}

} // namespace
} // namespace qz::test
