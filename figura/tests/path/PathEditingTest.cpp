/*
 * Edits paths the way a user does, with pen, drags, toggles and commands, and checks where the
 * points land on screen and what undo and redo bring back. A control index counts the anchors
 * first and then the midpoints, so it can mean another point as soon as one is added or removed.
 * Where edits go to expectUndoable, each builds on the one before, and all of them are redone at
 * the end, so the checks that follow see the last state.
 */
#include <figura/path/PathInternals.h>
#include <figura/tests/path/PathFixture.h>
#include <outside/sundry/Geometry.h>

#include <random>

namespace qz::test {
namespace {

using PathEditing = PathFixture;
using Type = EaselControlPointType;

TEST_F(PathEditing, OffersAnchorsThenMidPointsAndTheHandlesOfCurves)
{
    element->setBounds({10, 20, 100, 50});
    turnTo(45);
    use({{0, 0}, {1, 0}, {1, 1}}, true);

    QList<QPointF> locations;
    for (const EaselControlPoint &point : path->controlPoints()) {
        EXPECT_EQ(point.type(), locations.size() < 3 ? Type::pathPoint : Type::midPoint);
        EXPECT_EQ(point.element(), element.get());
        locations.append(point.point());
    }
    // Control points ignore the rotation of 45°. In a closed path the closing segment's midpoint
    // comes first: (60, 45) lies between (110, 70) and (10, 20).
    EXPECT_TRUE(areNear(locations, {{10, 20}, {110, 20}, {110, 70}, {60, 45}, {60, 20}, {110, 45}}));
    EXPECT_TRUE(path->relatedPoints(control(1)).isEmpty());

    // The arguments are the anchor, then the incoming handle q0 and the outgoing q1. In this frame
    // q0 maps to (10 + 0.2 × 100, 20 + 0.3 × 50) = (30, 35).
    const auto curve = std::make_shared<QZBezierPoint>(QPointF(0.4, 0.3), QPointF(0.2, 0.3), QPointF(0.6, 0.3));
    path->replacePathPoint(1, curve);
    const QList<EaselControlPoint> handles = path->relatedPoints(control(1));
    ASSERT_EQ(handles.size(), 2);
    EXPECT_TRUE(areNear({handles[0].point(), handles[1].point()}, {{30, 35}, {70, 35}}));
    EXPECT_EQ(handles[1].type(), Type::q1Handle);
    EXPECT_EQ(handles[1].uuid(), curve->q1UUID());
    // Handles lead back to nothing; only an anchor with handles has related points.
    EXPECT_TRUE(path->relatedPoints(handles[0]).isEmpty());
}

TEST_F(PathEditing, AMidPointCanBeUsedForAsLongAsItsSegmentExists)
{
    use({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    // These are taken once and used after later edits, so the path has to find them by uuid and
    // not by their old location.
    const EaselControlPoint closing = control(4);
    const EaselControlPoint top = control(5);
    const EaselControlPoint right = control(6);

    drag({control(0)}, {20, 0});
    const auto added = path->addPathPointAtMidPoint(closing);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->uuid(), closing.uuid());
    // The drag moved the first anchor to (20, 0), so the closing segment's middle is now (10, 50),
    // not the (0, 50) stored in the control point.
    EXPECT_TRUE(isNear(anchors().last(), {10, 50}));
    EXPECT_FALSE(path->pathPoints().last()->isCurved());
    // The first split used up this segment, and its uuid now belongs to an anchor.
    EXPECT_FALSE(path->addPathPointAtMidPoint(closing));
    EXPECT_TRUE(path->addPathPointAtMidPoint(top));

    // Two points were added, so index 3 is now the corner (100, 100), the far end of the
    // right-hand segment. Without it that segment is gone.
    path->removePathPoint(control(3).uuid());
    EXPECT_FALSE(path->addPathPointAtMidPoint(right));
}

TEST_F(PathEditing, SplittingACurveKeepsItsShapeThroughUndoAndRedo)
{
    // The frame is not tight, so the insertion refits it.
    use({{0.1, 0.2}, {0.9, 0.2}}, false);
    path->pathPoints()[0]->setQ1({0.1, 1});
    path->pathPoints()[0]->setIsCurved(true);
    path->pathPoints()[1]->setQ0({0.9, 1});

    expectUndoable({[&] { path->addPathPointAtMidPoint(control(2)); }});

    // Halving the control polygon (10, 20), (10, 100), (90, 100), (90, 20) gives (10, 60) and (90,
    // 60), then (30, 80) and (70, 80), then the new anchor (50, 80). The slice skips the two
    // entries before the first outgoing handle.
    EXPECT_TRUE(areNear(figure().sliced(2, 5), {{10, 60}, {30, 80}, {50, 80}, {70, 80}, {90, 60}}));
    EXPECT_EQ(history.undoActionName(), QStringLiteral("Add Point"));
}

TEST_F(PathEditing, AMidPointCopiesOnlyItsOwnKind)
{
    use({{0, 0}, {1, 0}}, false);
    const auto midPoint = PathInternals::pathMidPoints(*path).at(0);
    // An ordinary point is no source for a midpoint: location and trailing point stay as they
    // were. A copy refers to the same trailing point but gets a uuid of its own.
    midPoint->copyProperties(*path->pathPoints()[0]);

    const auto copy = std::dynamic_pointer_cast<QZBezierMidPoint>(midPoint->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->point(), QPointF(0.5, 0));
    EXPECT_EQ(copy->trailing(), path->pathPoints()[1]);
    EXPECT_NE(copy->pointUUID(), midPoint->pointUUID());
}

TEST_F(PathEditing, TogglingSmoothsACornerAndBack)
{
    use({{0, 0}, {0.5, 0.5}, {1, 0}}, false);
    const QList<QPointF> corners = figure();
    path->togglePathPoint(control(1).uuid());
    // The handles run parallel to the line between the neighbours. Each is 0.390524 of the
    // distance to its neighbour: 70.71 × 0.390524 = 27.61.
    EXPECT_TRUE(areNear(figure().sliced(3, 3), {{22.38578, 50}, {50, 50}, {77.61422, 50}}, 1e-4));
    EXPECT_EQ(history.undoActionName(), QStringLiteral("Toggle Point"));
    path->togglePathPoint(control(1).uuid());
    EXPECT_TRUE(areNear(figure(), corners));

    path->togglePathPointAtIndex(0);
    // The first point of an open path has one neighbour, so its incoming handle stays on the
    // anchor and the outgoing one points at that neighbour.
    EXPECT_TRUE(areNear(figure().first(3), {{0, 0}, {0, 0}, {19.5262, 19.5262}}, 1e-4));

    const QList<QPointF> before = figure();
    path->reversePoints();
    // Reversal swaps the handles of each point as well as the order, which turns the flat list of
    // handles and anchors exactly around.
    EXPECT_TRUE(areNear(figure(), QList(before.rbegin(), before.rend())));
}

TEST_F(PathEditing, UnknownPointsChangeNothing)
{
    use(QZShapeType::rectangle);
    use(std::make_shared<QZGraphicPath>(nullptr, path->pathPoints(), true));
    const EaselControlPoint stranger(makeUuid(), {}, Type::q0Handle, element.get());
    const QList<QPointF> before = figure();

    path->removePathPoint(stranger.uuid());
    // A handle's uuid does not stand for its anchor here.
    path->removePathPoint(path->pathPoints()[0]->q0UUID());
    path->togglePathPoint(stranger.uuid());
    // The corners have the indexes 0 to 3, so 4 is just past the end.
    path->togglePathPointAtIndex(4);
    drag({stranger}, {10, 10});
    // The drag helper moves away before it comes back, so this drag did change the path for a
    // moment and still must leave no undo step.
    drag({control(0)}, {0, 0});
    path->endControlPointDrag();

    EXPECT_TRUE(areNear(figure(), before));
    EXPECT_FALSE(history.canUndo());
}

TEST_F(PathEditing, ThePartnerHandleObeysTheModifierKeys)
{
    // The anchor is (50, 50) with handles 20 long to either side. Without keys the partner turns
    // to stay opposite and keeps its length; Alt also gives it the dragged handle's length,
    // 28.284. Control keeps its direction: alone it stays put, with Alt it only takes the length,
    // 50 - 28.284 = 21.716. With Shift, the offset (7, 24) of length 25 snaps to straight down,
    // (0, 25).
    const struct
    {
        Qt::KeyboardModifiers keys;
        QPointF by;
        QPointF dragged;
        QPointF partner;
    } cases[] = {
        {{}, {0, 20}, {70, 70}, {35.858, 35.858}},
        {Qt::AltModifier, {0, 20}, {70, 70}, {30, 30}},
        {Qt::ControlModifier, {0, 20}, {70, 70}, {30, 50}},
        {Qt::AltModifier | Qt::ControlModifier, {0, 20}, {70, 70}, {21.716, 50}},
        {Qt::ShiftModifier, {-13, 24}, {50, 75}, {50, 30}},
    };
    for (const auto &[keys, by, dragged, partner] : cases) {
        // The drag before may have refitted the frame, and unit coordinates need the square back.
        element->setBounds({0, 0, 100, 100});
        use({{0, 0}, {1, 1}}, false);
        path->insert(std::make_shared<QZBezierPoint>(QPointF(0.5, 0.5), QPointF(0.3, 0.5), QPointF(0.7, 0.5)), 1);
        drag({path->relatedPoints(control(1)).last()}, by, keys);
        EXPECT_TRUE(areNear(figure().sliced(3, 3), {partner, {50, 50}, dragged}, 1e-3)) << keys.toInt();
    }
}

TEST_F(PathEditing, ShiftTurnsAHandleInStepsOf45DegreesOnScreen)
{
    for (const QSizeF size : {QSizeF(400, 100), QSizeF(100, 400), QSizeF(100, 100)}) {
        SCOPED_TRACE(size.width());
        element->setBounds({{}, size});
        use({{0, 0}, {1, 1}}, false);
        path->insert(std::make_shared<QZBezierPoint>(QPointF(0.5, 0.5), QPointF(0.4, 0.5), QPointF(0.6, 0.5)), 1);
        // 40° off the level on screen, whatever the frame.
        const QPointF handle = onScreen({0.6, 0.5}) - onScreen({0.5, 0.5});
        // Puts the handle at (30, 30 × tan 40°) from its anchor, which has to snap to 45° at
        // unchanged length. Measured in units of the 400 × 100 frame the angle would be about 73°
        // and would snap to 90° instead.
        const QPointF by = QPointF(30, 30 * std::tan(toRadians(40))) - handle;
        drag({path->relatedPoints(control(1)).last()}, by, Qt::ShiftModifier);

        const QList<QPointF> shown = figure().sliced(3, 3);
        EXPECT_NEAR(angleFrom(shown[2], shown[1]), toRadians(45), 1e-9);
        EXPECT_NEAR(distance(shown[2], shown[1]), 30 / std::cos(toRadians(40)), 1e-9);
    }
}

TEST_F(PathEditing, UndoAfterAReversalGivesBackThePathsTheUserHad)
{
    const QList<QPointF> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    use({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    path->removePathPoint(control(1).uuid());
    element->reversePathPoints();
    // No event group was closed in between, so this one undo takes back both the reversal and the
    // removal.
    history.undo();
    EXPECT_TRUE(areNear(anchors(), square));

    expectUndoable({
        [&] { path->removePathPoint(control(1).uuid()); },
        [&] { element->reversePathPoints(); },
        [&] {
            pen({50, 150});
        },
        [&] { element->addPathPoint(control(5)); },
        [&] { element->reversePathPoints(); },
        [&] { path->togglePathPointAtIndex(1); },
        [&] { path->removePathPoint(control(0).uuid()); },
    });
    while (history.canUndo())
        history.undo();
    EXPECT_TRUE(areNear(anchors(), square));
}

TEST_F(PathEditing, EditsAreNamedForWhatTheyDo)
{
    use({{0, 0}, {1, 0}, {1, 1}}, false);
    const struct
    {
        std::function<void()> edit;
        const char *name;
    } cases[] = {
        {[&] {
             pen({150, 150});
         },
         "Add Point"},
        {[&] { element->addPathPoint(control(4)); }, "Add Point"},
        {[&] { element->removePathPoint(control(0).uuid()); }, "Remove Point"},
        {[&] { element->reversePathPoints(); }, "Reverse Path"},
        {[&] { path->setShapeType(QZShapeType::star); }, "Change Shape"},
        {[&] { path->setShapeType(QZShapeType::rectangle); }, "Change Shape"},
        {[&] { path->setShapeType(QZShapeType::custom); }, "Change Shape"},
    };
    for (const auto &[edit, name] : cases) {
        SCOPED_TRACE(name);
        // Ends the step of the case before, so that the name read below belongs to this edit
        // alone.
        history.closeEventGroup();
        edit();
        EXPECT_EQ(history.undoActionName(), QString::fromLatin1(name));
        history.undo();
        EXPECT_EQ(history.redoActionName(), QString::fromLatin1(name));
        history.redo();
        EXPECT_EQ(history.undoActionName(), QString::fromLatin1(name));
    }
}

TEST_F(PathEditing, DraggingAnAnchorOfARotatedPathLeavesTheOthersPut)
{
    turnTo(90);
    use({{0, 0}, {1, 0}, {1, 1}}, true);
    QList<QPointF> expected = anchors();
    // The drag is given in unrotated coordinates. Turned by 90°, (30, 50) shows on screen as (50,
    // -30).
    expected[2] += QPointF(50, -30);

    expectUndoable({[&] { drag({control(2)}, {30, 50}); }});

    EXPECT_TRUE(areNear(anchors(), expected));
    // The third corner reaches (130, 150) in the frame. Its growth moves the centre of rotation,
    // so the frame must shift too, or the other two corners would move on screen.
    EXPECT_TRUE(isNear(element->bounds().size(), {130, 150}));
    EXPECT_EQ(history.undoActionName(), QStringLiteral("Move Shape"));
}

TEST_F(PathEditing, DragsThatOnlyChangeTheFrameCanBeUndone)
{
    // Two opposite corners remain at (0, 0) and (1, 1) in units when one is dragged outwards, so
    // the frame alone carries the change.
    use({{0, 0}, {1, 1}}, false);
    expectUndoable({
        [&] {
            drag({control(1)}, {50, 20});
        },
        [&] {
            // A point listed twice moves once; otherwise the final width would be 160 and not 150.
            drag({control(0), control(1), control(1)}, {10, 10});
        },
        [&] {
            drag({control(1)}, {0, -120});
        },
    });
    // The last drag leaves a level line at y = 10. Its frame gets a height of 1, centred on the
    // line, hence 9.5.
    EXPECT_TRUE(isNear(element->bounds(), {10, 9.5, 150, 1}));
}

TEST_F(PathEditing, AFrameThatDidNotFitComesBackForTheStepsBeforeIt)
{
    element->setBounds({0, 0, 100, 1});
    turnTo(30);
    use({{0, 0.5}, {1, 0.5}}, false);
    expectUndoable({
        [&] { element->setBoundsSizeHeight(200); },
        [&] { element->addPathPoint(control(2)); },
        [&] { element->setBoundsSizeHeight(80); },
        [&] {
            drag({control(0)}, {10, 10});
        },
    });
}

TEST_F(PathEditing, ALonePointMovesWithinItsFrame)
{
    element->setBounds({40, 40, 10, 10});
    use({{0, 0}, {1, 1}}, false);
    expectUndoable({
        [&] {
            drag({control(1)}, {10, 10});
        },
        [&] { path->removePathPoint(control(1).uuid()); },
        [&] { path->togglePathPointAtIndex(0); },
        [&] {
            drag({control(0)}, {100, 0});
        },
    });
    EXPECT_TRUE(areNear(figure(), {{140, 40}, {140, 40}, {140, 40}}));
    // One point makes no outline to fit, so the frame keeps its place and the point lies outside
    // it.
    EXPECT_TRUE(isNear(element->bounds(), {40, 40, 20, 20}));
}

TEST_F(PathEditing, ThePenGoesFromALevelLineToAClosedCurve)
{
    element->setBounds({10, 50, 0, 0});
    use({{0, 0}}, false);
    pen({110, 50});
    EXPECT_TRUE(isNear(element->bounds(), {10, 49.5, 100, 1}));
    expectUndoable({
        [&] { path->removePathPoint(control(1).uuid()); },
        [&] {
            pen({210, 50});
        },
        [&] {
            // A press that goes on into a drag.
            const EaselControlPoint added = pen({150, 150});
            path->startControlPointDrag({added});
            // Toggling in the middle of a drag must not upset the drag or its undo step.
            path->togglePathPoint(added.uuid());
            path->endControlPointDrag();
            drag({path->relatedPoints(added).last()}, {-90, 120});
        },
        [&] {
            // While the path is open, the last point's outgoing handle draws nothing. Closing
            // brings it into the outline, which now bulges below the lowest anchor at 150, so the
            // frame has to grow.
            path->closePath();
            EXPECT_GT(element->bounds().bottom(), 160);
        },
        [&] { path->removePathPoint(control(2).uuid()); },
    });
    EXPECT_TRUE(areNear(anchors(), {{10, 50}, {210, 50}}));
}

TEST_F(PathEditing, AHandlePulledOffAStraightLineBendsIt)
{
    struct Case
    {
        QPointF end, pull;
        Qt::KeyboardModifiers modifiers;
        QPointF handle, partner;
    };
    // The handle length for a neighbour 100 away, 0.390524 × 100.
    constexpr double length = 39.0524;
    const Case cases[] = {
        {{100, 0}, {30, 40}, {}, {30, 40}, QPointF(-0.6, -0.8) * length},
        {{0, 100}, {-30, 40}, {}, {-30, 40}, QPointF(0.6, -0.8) * length},
        {{100, 0}, {48, 14}, Qt::ShiftModifier, {50, 0}, {-length, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(&c - cases);
        element->setBounds({});
        use({{0, 0}}, false);
        const EaselControlPoint added = pen(c.end);
        path->togglePathPoint(added.uuid());
        // The outer handle of the end point rests on the anchor, so the pull becomes its offset.
        // With Shift, (48, 14) is 50 long at about 16° and snaps to (50, 0); the partner takes the
        // opposite direction and keeps its length.
        drag({path->relatedPoints(added).last()}, c.pull, c.modifiers);
        EXPECT_TRUE(areNear(figure().last(3), {c.end + c.partner, c.end, c.end + c.handle}));
    }
}

TEST_F(PathEditing, UndoKeepsPointsInPlaceAfterAClosingThatRegisteredNothing)
{
    use({{0, 0}, {1, 0}, {1, 1}}, false);
    path->togglePathPointAtIndex(2);
    history.closeEventGroup();
    const QList<QPointF> before = figure();
    drag({path->relatedPoints(control(2)).last()}, {0, 300});
    {
        // The closing grows the frame to hold the pulled handle's curve, but the history does not
        // hear of it. The undo of the drag therefore meets another frame than the one it was
        // recorded in and must still put the points back on screen.
        const UndoDisabler disabler(&history);
        path->closePath();
    }
    history.undo();
    EXPECT_TRUE(areNear(figure(), before));
}

TEST_F(PathEditing, AStarBecomesAFreePathAndUndoesToTheSameStar)
{
    element->setBounds({20, 30, 300, 200});
    turnTo(33);
    use(QZShapeType::star);
    const auto dragHandle = [&](int which, Qt::KeyboardModifiers keys) {
        // The control point is looked up when the edit runs, not when the list is built, because
        // the handles do not exist until point 0 has been toggled.
        return [this, which, keys] { drag({path->relatedPoints(control(0)).at(which)}, {45, -80}, keys); };
    };
    expectUndoable({
        [&] { path->setShapeType(QZShapeType::custom); },
        [&] { path->addPathPointAtMidPoint(control(11)); },
        [&] { path->togglePathPointAtIndex(0); },
        dragHandle(0, Qt::ShiftModifier),
        dragHandle(1, Qt::AltModifier),
        dragHandle(0, Qt::ControlModifier),
        [&] { path->addPathPointAtMidPoint(control(11)); },
        [&] { path->removePathPoint(control(0).uuid()); },
    });
    while (history.canUndo())
        history.undo();
    // Compared exactly, not within a tolerance, so the way back must not add rounding errors.
    EXPECT_EQ(element->bounds(), QRectF(20, 30, 300, 200));
}

TEST_F(PathEditing, AnyRunOfEditsIsUndoneAndRedoneStepByStep)
{
    fillWithPicture(*element);
    // Stops at the first seed that fails; the trace names it so that the run can be repeated.
    for (unsigned seed = 0; seed < 20 && !HasFailure(); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto number = [&](int low, int high) { return low + int(random() % (high - low + 1)); };
        // The x part is at least 1, so an offset is not zero and each drag really moves something.
        const auto offset = [&] { return QPointF(number(1, 60), number(-60, 60)); };
        const auto anchor = [&] { return control(random() % path->pathPoints().size()); };

        const std::function<void()> elementEdits[] = {
            [&] { element->setRotation(number(0, 359)); },
            [&] { path->setIsClosed(false); },
            [&] { element->setBoundsOriginX(number(-100, 100)); },
            [&] { element->setBoundsSizeHeight(number(50, 300)); },
            [&] { path->setShape(makeShape(allShapeTypes[random() % allShapeTypes.size()])); },
        };
        const std::function<void()> pointEdits[] = {
            [&] { pen(element->bounds().bottomRight() + offset()); },
            [&] { element->closePath(); },
            [&] { element->addPathPoint(element->controlPoints().last()); },
            [&] { element->togglePathPoint(anchor().uuid()); },
            [&] {
                // Both may be the same anchor, which covers duplicates.
                drag({anchor(), anchor()}, offset());
            },
            [&] {
                const EaselControlPoint point = anchor();
                const QList<EaselControlPoint> handles = element->relatedPoints(point);
                // A corner has no handles, and QList::value then falls back to the anchor itself.
                drag({handles.value(number(0, 1), point)}, offset(), random() % 2 ? Qt::AltModifier : Qt::NoModifier);
            },
            [&] { element->reversePathPoints(); },
            [&] {
                // Keeps at least two points, because the other edits need an anchor to pick.
                if (path->pathPoints().size() > 2)
                    element->removePathPoint(anchor().uuid());
                else
                    pen(element->bounds().topLeft() - offset());
            },
        };
        // One edit in five changes the element or the shape. Otherwise a free path gets a point
        // edit, while a preset shape has its first control point dragged or becomes a free path,
        // so that point edits follow.
        const auto edit = [&] {
            if (random() % 5 == 0)
                elementEdits[random() % std::size(elementEdits)]();
            else if (!path->shape())
                pointEdits[random() % std::size(pointEdits)]();
            else if (!element->controlPoints().isEmpty() && random() % 2)
                drag({control(0)}, offset() / 4);
            else
                path->setShapeType(QZShapeType::custom);
        };

        use(QZShapeType::star);
        element->setBounds({20, 30, 300, 200});
        element->setSourceBounds({0, 0, 400, 250});
        // The same generator also mixes undos and redos into the edits, so one seed fixes both.
        expectUndoable(QList<std::function<void()>>(60, edit), &random);
    }
}

TEST_F(PathEditing, UndoingARemovalSurvivesAShortenedList)
{
    use({{0, 0}, {1, 0}, {1, 1}}, false);
    const QZBezierPointPtr removed = path->pathPoints().last();
    path->removePathPoint(removed->pointUUID());
    path->removeAllPathPoints();
    // The point was removed at index 2, but the list is empty by now, so undo has to insert it
    // where there still is room.
    history.undo();
    EXPECT_EQ(path->pathPoints(), QZBezierPointList{removed});
}

TEST_F(PathEditing, ClosingRegistersEvenWhenNothingChanges)
{
    use(QZShapeType::rectangle);
    // The rectangle is closed already. The step is registered all the same, so callers can count
    // on one step for each call.
    path->setIsClosed(true);
    EXPECT_EQ(history.undoActionName(), QStringLiteral("Close Path"));
}

TEST_F(PathEditing, WorksWithoutAnOwner)
{
    use({{0, 0}, {1, 0}, {1, 1}}, false);
    path->setOwner(nullptr);
    path->togglePathPointAtIndex(1);
    path->removePathPoint(control(0).uuid());
    path->closePath();

    EXPECT_EQ(path->pathPoints().last()->point(), QPointF(1, 1));
    // Without an owner there is no frame to map into: the location reads as the origin, though the
    // point itself holds (1, 1). The uuids still work, as the removal above shows.
    EXPECT_EQ(control(1).point(), QPointF());
    EXPECT_EQ(control(1).element(), nullptr);
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace qz::test
