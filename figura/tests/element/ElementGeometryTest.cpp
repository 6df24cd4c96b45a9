/*
 * Checks how an element's frame, outline and media keep in step through resizes, turns, undo and
 * the scale editor. GoogleTest builds a fresh fixture for each test, so the expected numbers start
 * from a 200 × 100 rectangle at (100, 100), whose centre is (200, 150). Setup that undo must not
 * see runs under an UndoDisabler or is followed by removeAllActions(), and settle() or
 * closeEventGroup() stands between edits that a test undoes one at a time. Results that pass
 * through scaling or turning are compared with isNear(), while undo is mostly held to exact
 * equality, of rectangles or of serialized messages.
 */
#include <easel/element/QZCustomScaleEditor.h>
#include <figura/tests/element/ElementFixture.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/Rect.h>

namespace qz::test {
namespace {

using ElementGeometry = ElementFixture;

TEST_F(ElementGeometry, StrokeFeatherAndShadowGrowTheBounds)
{
    EXPECT_TRUE(isNear(element->drawingBounds(true), frame));
    element->stroke()->setEnabled(true);
    // Half of a stroke lies outside the outline, so a width of 10 adds 5 on each side.
    element->stroke()->setWidth(10);
    EXPECT_TRUE(isNear(element->drawingBoundsNoShadow(true), outset(frame, 5)));
    element->stroke()->setWidth(0);
    EXPECT_TRUE(isNear(element->drawingBoundsNoShadow(true), frame));

    // On the 200 × 100 frame a radius of 0.5 comes to 25 points. The outside type adds all of them
    // to the bounds, the centre type half, 12.5, and the inside type none.
    element->setFeatherRadius(0.5);
    for (const auto &[type, growth] : {std::pair(QZGraphicFeatherType::inside, 0.0),
                                       {QZGraphicFeatherType::center, 12.5},
                                       {QZGraphicFeatherType::outside, 25}}) {
        element->feather()->setType(type);
        EXPECT_TRUE(isNear(element->drawingBoundsNoShadow(false), outset(frame, growth), 1e-3));
    }
    // The radius does not keep growing in proportion to the frame: 0.5 gives 25 where the shorter
    // side is 100, but no more than 50 where it is 800.
    EXPECT_EQ(element->feather()->drawingRadius({0, 0, 1000, 800}), 50);
    // The loop left the type at outside, which added 25 a moment ago. An open path gets no such
    // growth.
    element->path()->setIsClosed(false);
    EXPECT_TRUE(isNear(element->drawingBoundsNoShadow(false), frame));

    element->shadow()->setEnabled(true);
    // The blur counts in whole points, rounded up, so 16.2 adds 17 on each side. The shift of
    // (0.68, 1.88) is the shadow's default offset, about 2 points long.
    element->shadow()->setRadius(16.2);
    EXPECT_TRUE(isNear(element->drawingBounds(true), outset(frame, 17).translated(0.68, 1.88), 0.01));
    element->shadow()->setOpacity(0);
    EXPECT_TRUE(isNear(element->drawingBounds(true), frame));
}

TEST_F(ElementGeometry, RememberedBoundsFollowEveryChangeOfTheOutline)
{
    // Asks for the bounds before the frame changes, so that a remembered rectangle exists which
    // could be returned wrongly afterwards.
    element->drawingBounds(true);
    element->setBounds(frame.translated(10, 20));
    EXPECT_TRUE(isNear(element->drawingBounds(true), frame.translated(10, 20)));
    element->setBounds(frame);
    element->setRotation(90);
    EXPECT_TRUE(isNear(element->alignmentBounds(), QRectF(150, 50, 100, 200)));
    // A positive angle turns counterclockwise on the canvas, where y points down: the middle of
    // the right side, 100 to the right of the centre, ends up 100 above it.
    EXPECT_TRUE(isNear(element->rotationTransform().map(QPointF(300, 150)), QPointF(200, 50)));
    // The path's bounds stay those of the unturned outline; the turn shows in the alignment bounds
    // alone.
    EXPECT_TRUE(isNear(element->pathBounds(false), frame));

    // A new custom path has no points. Bounds and hit tests must cope with that, and the element
    // keeps its frame meanwhile, so the ellipse set below fits it again.
    element->setPath(std::make_shared<QZGraphicPath>(QZShapeType::custom));
    EXPECT_EQ(element->drawingBounds(true), QRectF());
    EXPECT_FALSE(element->contentsUnderPoint(frame.center()));
    EXPECT_FALSE(element->pathUnderPoint({0, 0}, 10));
    element->path()->setShapeType(QZShapeType::ellipse);
    EXPECT_TRUE(isNear(element->pathBounds(false), frame));
}

TEST_F(ElementGeometry, HitTestsUseTheTurnedOutlineAndIgnoreTheFill)
{
    element->fill()->setType(QZGraphicFillType::none);
    element->setRotation(90);
    // Turned by 90 degrees, the outline spans x from 150 to 250 and y from 50 to 250. The first
    // point lies only in the turned outline, the second only in the unturned one.
    EXPECT_TRUE(element->contentsUnderPoint({200, 60}));
    EXPECT_FALSE(element->contentsUnderPoint({110, 150}));

    element->stroke()->setWidth(2);
    // The turned outline's right side is at x = 250, so this point is 3 outside it: within reach
    // of a tolerance of 6, but not of 2.
    const QPointF threeOutside(253, 150);
    EXPECT_TRUE(element->pathUnderPoint(threeOutside, 6));
    EXPECT_FALSE(element->pathUnderPoint(threeOutside, 2));
    EXPECT_FALSE(element->pathUnderPoint(frame.center(), 6));

    // A stroke of 8 reaches 4 points outwards and covers the point, but it counts only once it is
    // enabled.
    element->stroke()->setWidth(8);
    EXPECT_FALSE(element->contentsUnderPoint(threeOutside));
    element->stroke()->setEnabled(true);
    EXPECT_TRUE(element->contentsUnderPoint(threeOutside));
}

TEST_F(ElementGeometry, ASizeEditHonoursTheLockItsMinimumAndTheTurnedCorner)
{
    // Locked sides keep their ratio, and neither falls below 1. From 200 × 1.6, a width of 100
    // would make the height 0.8; it is raised to 1, and the width follows to 1 × 200 / 1.6 = 125.
    // A width of 0 becomes 1, which makes the height 0.5, so the result is 2 × 1. A side of zero
    // gives no ratio, so the other side changes alone and the zero is not raised.
    const struct
    {
        QSizeF before;
        double width;
        QSizeF after;
    } lockedEdits[] = {
        {{200, 100}, 100, {100, 50}}, {{200, 1.6}, 100, {125, 1}}, {{200, 100}, 0, {2, 1}},
        {{0, 100}, 50, {50, 100}},    {{200, 0}, 50, {50, 0}},
    };
    element->setIsAspectRatioLocked(true);
    for (const auto &[before, width, after] : lockedEdits) {
        element->setBounds({frame.topLeft(), before});
        element->setBoundsSizeWidth(width);
        EXPECT_TRUE(isNear(element->bounds().size(), after));
        // The same cases with the sides swapped hold the height's setter to the same rules.
        element->setBounds({frame.topLeft(), before.transposed()});
        element->setBoundsSizeHeight(width);
        EXPECT_TRUE(isNear(element->bounds().size(), after.transposed()));
    }

    element->setBounds(frame);
    element->setRotation(30);
    const auto corner = [&] { return element->rotationTransform().map(element->bounds().topLeft()); };
    const QPointF anchor = corner();
    // The element turns about its centre, and a wider frame has another centre. The setter
    // therefore has to move the origin as well, or the turned top left corner would drift away.
    element->setBoundsSizeWidth(350);
    EXPECT_TRUE(isNear(corner(), anchor));
}

TEST_F(ElementGeometry, UndoingAFrameEditGivesBackTheFrameExactlyAndRedoTheEditedOne)
{
    using Edit = void (QZGraphicElement::*)(double);
    // In the first case the height would become 0.25, is raised to 1 and takes the width to 400.
    // Setting the width back to 200 would halve the height, raise it to 1 again and end at 400 ×
    // 1, so undo has to restore the whole rectangle. The uneven decimals and the far origin of 3e5
    // expose an undo that calculates its way back and loses the last digits.
    const struct
    {
        QRectF before;
        bool locked;
        double rotation;
        Edit edit;
        double value;
    } cases[] = {
        // The side that follows is held at one point, which replaying the width cannot undo.
        {{100, 100, 200, 0.5}, true, 0, &QZGraphicElement::setBoundsSizeWidth, 100},
        {{100, 100, 0.3, 200}, true, 0, &QZGraphicElement::setBoundsSizeHeight, 50},
        {{100, 100, 200, 1.6}, true, 30, &QZGraphicElement::setBoundsSizeWidth, 100},
        {{100, 100, 200, 100}, true, 0, &QZGraphicElement::setBoundsSizeWidth, 0},
        {{100.1, 100.3, 200.7, 100.9}, false, 33.3, &QZGraphicElement::setBoundsSizeWidth, 351.7},
        {{100.1, 100.3, 200.7, 100.9}, false, 71, &QZGraphicElement::setBoundsSizeHeight, 0.2},
        {{100.1, 100.3, 0.1, 100.9}, false, 0, &QZGraphicElement::setBoundsOriginX, 3e5 + 0.1},
        {{100.1, 100.3, 200.7, 0.4}, true, 12, &QZGraphicElement::setBoundsOriginY, -7.7},
    };
    for (const auto &[before, locked, rotation, edit, value] : cases) {
        SCOPED_TRACE(testing::Message() << before.width() << " x " << before.height() << (locked ? ", locked, " : ", ")
                                        << rotation << "°, " << value);
        {
            // Keeps the setup out of the history, so that the single undo below takes back the
            // edit and nothing else.
            const UndoDisabler disabler(&history);
            element->setBounds(before);
            element->setIsAspectRatioLocked(locked);
            element->setRotation(rotation);
        }
        (element.get()->*edit)(value);
        const QRectF edited = element->bounds();
        settle();
        for (int round = 0; round < 2; ++round) {
            history.undo();
            EXPECT_TRUE(exactlyEqual(element->bounds(), before));
            history.redo();
            EXPECT_TRUE(exactlyEqual(element->bounds(), edited));
        }
        history.removeAllActions();
    }
}

TEST_F(ElementGeometry, TheMediaIsCarriedAlongWithTheFrame)
{
    const QRectF source(100, 100, 100, 50);
    const QRectF wider(100, 100, 400, 100);
    // The wider frame doubles x and leaves y alone. Unturned or upside-down media goes from 100 ×
    // 50 to 200 × 50. At a right angle its height runs along x, so it becomes 100 × 100 about the
    // centre (200, 125); 89.6 degrees still counts as a right angle. At 45 degrees neither side
    // follows an axis, so both double. A frame that is only moved scales nothing, and one that
    // shrinks to no width leaves the media's width at 100, since a factor of 0 could not be
    // reversed.
    const struct
    {
        double mediaRotation;
        QRectF frame;
        QRectF source;
    } cases[] = {
        {0, wider, {100, 100, 200, 50}},
        {180, wider, {100, 100, 200, 50}},
        {-90, wider, {150, 75, 100, 100}},
        {89.6, wider, {150, 75, 100, 100}},
        {45, wider, {100, 100, 200, 100}},
        {89.7, frame.translated(7, 9), source.translated(7, 9)},
        {0, {100, 100, 0, 200}, {100, 100, 100, 100}},
    };
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    EXPECT_EQ(element->sourceBounds(), frame);
    EXPECT_EQ(picture.customImageBounds(), frame);
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.mediaRotation);
        picture.setCustomImageRotation(expected.mediaRotation);
        element->setSourceBounds(source);
        element->setBounds(expected.frame);
        EXPECT_TRUE(isNear(element->sourceBounds(), expected.source));
        element->setBounds(frame);
        EXPECT_TRUE(isNear(element->sourceBounds(), source));
    }

    element->setRotation(90);
    // The media's centre was (150, 125), which is (-50, -25) from the frame's centre. The turn
    // takes that to (-25, 50), hence (175, 200).
    EXPECT_TRUE(isNear(element->sourceBounds().center(), QPointF(175, 200)));
    EXPECT_EQ(element->sourceRotation(), 90);
    element->setBounds(wider);
    // The media is scaled in the unturned frame and then turned about the new centre (300, 150):
    // its centre (200, 125) is (-100, -25) away, which turns into (-25, 100).
    EXPECT_TRUE(isNear(element->sourceBounds(), centeredOn({275, 250}, {200, 50})));
}

// The canvas keeps carriedPlace() where a move, resize or rotation starts, and runs it once its undo has put the frame
// or rotation back; and so on, both ways, with the place that each step left.
TEST_F(ElementGeometry, TheMediaComesBackExactlyWithTheFrameOrTurnThatTheCanvasPutsBack)
{
    struct State
    {
        QRectF frame;
        double rotation;
        QRectF media;
    };
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    const auto now = [&] { return State{element->bounds(), element->rotation(), picture.customImageBounds()}; };
    // Compares without tolerance, since small errors would add up as the canvas goes back and
    // forth.
    const auto isAt = [&](const State &state) {
        return exactlyEqual(element->bounds(), state.frame) && element->rotation() == state.rotation
               && exactlyEqual(picture.customImageBounds(), state.media);
    };
    const struct
    {
        const char *name;
        double mediaRotation;
        void (*drag)(QZGraphicElement &, int step);
    } drags[] = {
        {"move", 33.3, [](QZGraphicElement &e, int step) { e.setBounds(e.bounds().translated(7.3, -3.1 * step)); }},
        {"resize", 0,
         [](QZGraphicElement &e, int step) {
             e.setBounds({e.bounds().topLeft(), e.bounds().size() * (1 + 0.37 * step)});
         }},
        {"resize across", 89.6,
         [](QZGraphicElement &e, int step) {
             e.setBounds({e.bounds().topLeft(), QSizeF(e.bounds().width() / (1.3 + step), 17.9 * step)});
         }},
        {"rotate", 33.3, [](QZGraphicElement &e, int step) { e.setRotation(e.rotation() + 17.1 * step); }},
    };
    for (const auto &[name, mediaRotation, drag] : drags) {
        SCOPED_TRACE(name);
        {
            const UndoDisabler disabler(&history);
            element->setBounds(frame);
            element->setRotation(12.5);
            picture.setCustomImageRotation(mediaRotation);
            element->setSourceBounds({103.7, 91.3, 77.7, 33.3});
        }
        history.removeAllActions();
        const State before = now();
        const EaselElement::CarriedPlace keptBefore = element->carriedPlace();
        ASSERT_TRUE(keptBefore);
        {
            // As the canvas does, for a rotation: it registers one step of its own when the drag is over.
            const UndoDisabler disabler(&history);
            for (int step = 1; step <= 4; ++step)
                drag(*element, step);
        }
        const State after = now();
        const EaselElement::CarriedPlace keptAfter = element->carriedPlace();
        // Only the rotating drag takes this branch, which goes through the history. The others
        // call the kept places directly after setting the frame.
        if (after.rotation != before.rotation) {
            // The canvas's step turns the element back; the element's setter registers the redo.
            history.registerUndo(element.get(), [rotation = before.rotation, keptBefore](QZGraphicElement &e) {
                e.setRotation(rotation);
                keptBefore(e);
            });
            settle();
            // Several rounds, because each undo and redo starts from the place that the one before
            // it left.
            for (int round = 0; round < 3; ++round) {
                history.undo();
                EXPECT_TRUE(isAt(before)) << round;
                history.redo();
                EXPECT_TRUE(isAt(after)) << round;
            }
            continue;
        }
        for (int round = 0; round < 3; ++round) {
            element->setBounds(before.frame);
            // Setting the frame has already carried the media, with rounding. The kept place must
            // run afterwards to replace that result.
            keptBefore(*element);
            EXPECT_TRUE(isAt(before)) << round;
            element->setBounds(after.frame);
            keptAfter(*element);
            EXPECT_TRUE(isAt(after)) << round;
        }
        // The media's place belongs with its frame alone.
        element->setBounds(before.frame.translated(1, 0));
        const QRectF carried = picture.customImageBounds();
        // The frame is one point away from the one that this place was kept with, so the call must
        // leave the media where it was carried.
        keptBefore(*element);
        EXPECT_TRUE(exactlyEqual(picture.customImageBounds(), carried));
    }
}

TEST_F(ElementGeometry, MediaOfAFrameWithoutExtentFollowsItOnceItHasOne)
{
    fillWithPicture(*element);
    // No factor leads from a side of 0 to one of 50. Media that is just as flat takes the frame's
    // new side instead, unlike media with a width of its own, which keeps it.
    for (const QRectF flat : {QRectF(30, 40, 0, 0), QRectF(30, 40, 0, 80), QRectF(30, 40, 60, 0)}) {
        SCOPED_TRACE(flat.width());
        element->setBounds(flat);
        element->setSourceBounds(flat);
        element->setBounds({30, 40, 50, 50});
        EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(30, 40, 50, 50)));
        element->setBounds({10, 20, 100, 60});
        EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(10, 20, 100, 60)));
    }
}

TEST_F(ElementGeometry, MediaStaysAsItIsWhereTheFrameScalesBeyondAnySense)
{
    const QRectF source(90, 80, 50, 40);
    // The factors here are about 1.5e9, 1e7, 2e6 and 1e-7. Applied to the media they would leave
    // it uselessly large or small, so its size is kept.
    const struct
    {
        QRectF from;
        QRectF to;
    } cases[] = {
        {{100, 100, 6.7e-10, 100}, {100, 100, 1, 100}},
        {{100, 100, 200, 1e-7}, {100, 100, 200, 1}},
        {{100, 100, 0.5, 100}, {100, 100, 1e6, 100}},
        {{100, 100, 200, 100}, {100, 100, 200, 1e-5}},
    };
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    for (const auto &[from, to] : cases) {
        SCOPED_TRACE(testing::Message() << from.width() << " x " << from.height());
        element->setBounds(from);
        // Set after the starting frame, which would otherwise have carried the rectangle along.
        picture.setCustomImageBounds(source);
        element->setBounds(to);
        EXPECT_EQ(element->sourceBounds().size(), source.size());
    }

    // The refit of a free outline that is narrower than the rounding noise widens it to one point.
    element->path()->setShapeType(QZShapeType::custom);
    element->setBounds({100, 100, 6.7e-10, 100});
    picture.setCustomImageBounds(source);
    // This reaches the factor of the first case, from 6.7e-10 to 1, through the refit and not
    // through setBounds().
    element->updateBounds();
    EXPECT_EQ(element->bounds().width(), 1);
    EXPECT_EQ(element->sourceBounds().size(), source.size());
}

TEST_F(ElementGeometry, WithTheScaleEditorOpenTheMediaStaysPutAlsoInUndo)
{
    // The fixture's element is filled with a colour, so there is no picture to scale and the
    // element takes on no editor.
    EXPECT_EQ(std::make_shared<QZCustomScaleEditor>(element)->editingTarget()->scaleEditor(), nullptr);
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    element->setSourceBounds({50, 60, 400, 200});
    const auto editor = std::make_shared<QZCustomScaleEditor>(element);
    EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);
    settle();
    element->setBoundsSizeWidth(50);
    settle();
    element->setRotation(30);
    settle();
    EXPECT_EQ(history.undoActionName(), "Rotate");
    // Without the open editor the media would have turned to 30 degrees with the element.
    EXPECT_EQ(element->sourceRotation(), 0);
    EXPECT_TRUE(element->isAspectRatioLockEditable());

    // The media now stands 30 degrees askew to the frame, where scaling the sides separately would
    // distort it. Once the editor is gone, the lock is therefore on and cannot be changed.
    editor->detach();
    EXPECT_FALSE(element->isAspectRatioLockEditable());
    EXPECT_TRUE(element->isAspectRatioLocked());
    // The resize and the turn were made while the media stayed put, so undoing them must not move
    // it either, although no editor is open now.
    history.undo();
    history.undo();
    EXPECT_TRUE(isNear(element->bounds(), frame));
    EXPECT_EQ(element->sourceRotation(), 0);
    EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(50, 60, 400, 200)));

    // With the editor closed the media follows again: the frame moves by 10, and so does the
    // media.
    element->setBoundsOriginX(110);
    EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(60, 60, 400, 200)));
}

TEST_F(ElementGeometry, EditsThroughTheScaleEditorAreUndoneAfterItHasClosed)
{
    const QRectF before(50, 80, 300, 150);
    fillWithPicture(*element).setCustomImageBounds(before);
    element->setSourceIsAspectRatioLocked(true);
    auto editor = std::make_shared<QZCustomScaleEditor>(element);
    history.removeAllActions();

    editor->setBoundsOriginX(70);
    // Separates the move from the resize, so that they are undone one after the other.
    history.closeEventGroup();
    // The media's own lock holds its ratio of 2 to 1, so a width of 400 brings a height of 200.
    editor->setBoundsSizeWidth(400);
    EXPECT_EQ(history.undoActionName(), "Resize Source Bounds");
    editor.reset();
    EXPECT_FALSE(element->scaleEditorIsEditingSourceBounds());

    history.undo();
    EXPECT_EQ(element->sourceBounds(), QRectF(70, 80, 300, 150));
    history.undo();
    EXPECT_EQ(element->sourceBounds(), before);
    history.redo();
    history.redo();
    EXPECT_EQ(element->sourceBounds(), QRectF(70, 80, 400, 200));
    EXPECT_EQ(element->bounds(), frame);
}

TEST_F(ElementGeometry, OpeningAndClosingTheScaleEditorLeavesDocumentAndHistoryAlone)
{
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    // Leaves one step to undo and one to redo. A step registered by opening or closing the editor
    // would replace the first and discard the second.
    element->setName("Before");
    settle();
    element->setName("Undone");
    history.undo();
    // Drawing learns the picture's size, which has nothing to do with the editor.
    painted(*element);
    const wire::Graphics_Element before = element->protoData();

    // The editor has to restore the media both when it is detached first and when it is merely
    // released.
    for (const bool detaches : {true, false}) {
        auto editor = std::make_shared<QZCustomScaleEditor>(element);
        EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);
        EXPECT_EQ(editor->bounds(), element->bounds());
        painted(*element);
        // The inspector's undo button while nothing has been edited.
        history.redo();
        history.undo();
        if (detaches)
            editor->detach();
        editor.reset();

        EXPECT_EQ(element->protoData().SerializeAsString(), before.SerializeAsString()) << detaches;
        EXPECT_EQ(history.undoActionName(), "Set Name");
        EXPECT_EQ(history.redoActionName(), "Set Name");
    }
}

// Reading the editor's frame, and drawing under it, fill in a rectangle that the media had never been given.
TEST_F(ElementGeometry, OpeningAndClosingTheScaleEditorOnMediaNeverDrawnLeavesItAsItWas)
{
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    for (const QZScaleBehavior behavior : allScaleBehaviors) {
        SCOPED_TRACE(int(behavior));
        {
            const UndoDisabler disabler(&history);
            picture.setScaleBehavior(behavior);
            picture.setCustomImageBounds({});
            // Given in advance, because drawing would otherwise record the size and change the
            // serialized element.
            picture.setNaturalSize({40, 20});
        }
        const std::string before = element->protoData().SerializeAsString();
        auto editor = std::make_shared<QZCustomScaleEditor>(element);
        EXPECT_EQ(editor->bounds(), frame);
        painted(*element);
        settle();
        editor.reset();
        EXPECT_EQ(element->protoData().SerializeAsString(), before);
        EXPECT_FALSE(history.canUndo());
    }
}

TEST_F(ElementGeometry, TheFirstEditInTheScaleEditorUndoesToTheDocumentBeforeItOpened)
{
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    const wire::Graphics_Element before = element->protoData();
    auto editor = std::make_shared<QZCustomScaleEditor>(element);
    settle();
    editor->setBoundsOriginX(70);
    settle();
    // The editor is still open, so the frame moves away from under the media, which stays at x =
    // 70.
    element->setBoundsOriginX(130);
    editor.reset();
    const wire::Graphics_Element edited = element->protoData();

    history.undo();
    EXPECT_EQ(element->sourceBounds(), QRectF(70, frame.y(), frame.width(), frame.height()));
    history.undo();
    // Opening the editor switched the behaviour to customScale without a step of its own. The
    // first edit's undo has to take that back too.
    EXPECT_EQ(element->protoData().SerializeAsString(), before.SerializeAsString());
    EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::scaleToFit);
    EXPECT_TRUE(isZero(picture.customImageBounds()));
    history.redo();
    history.redo();
    EXPECT_EQ(element->protoData().SerializeAsString(), edited.SerializeAsString());
}

TEST_F(ElementGeometry, AnEditElsewhereLeavesTheOpenScaleEditorAlone)
{
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    const wire::Graphics_Element before = element->protoData();
    const ElementPtr other = QZGraphicElement::create(QZShapeType::ellipse, frame, this);
    auto editor = std::make_shared<QZCustomScaleEditor>(element);
    settle();
    other->setOpacity(0.5);
    other->fill()->setType(QZGraphicFillType::none);
    settle();
    // The two edits of the other element were made without a break, so one undo reverts both. It
    // must not touch the state that the open editor has set up.
    history.undo();
    EXPECT_EQ(other->opacity(), 1);
    EXPECT_EQ(other->fill()->type(), QZGraphicFillType::color);
    EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);
    EXPECT_EQ(element->sourceBounds(), frame);

    editor->setBoundsOriginX(70);
    editor.reset();
    history.undo();
    EXPECT_EQ(element->protoData().SerializeAsString(), before.SerializeAsString());
    EXPECT_FALSE(history.canUndo());
}

TEST_F(ElementGeometry, EditsInTheScaleEditorStayWhenNothingRegistersThem)
{
    // Created without a parent, this element has no history at all; the other one has a history
    // that is switched off. Closing the editor must tell from the edits themselves, and not from a
    // registered step, that there is something to keep.
    const ElementPtr loose = QZGraphicElement::create(QZShapeType::rectangle, frame);
    for (const bool documented : {false, true}) {
        SCOPED_TRACE(documented ? "registration off" : "no history");
        QZGraphicElement &target = documented ? *element : *loose;
        QZMediaFillImageProperties &picture = fillWithPicture(target);
        const UndoDisabler disabler(&history);
        auto editor = std::make_shared<QZCustomScaleEditor>(documented ? element : loose);
        editor->setBoundsOriginX(70);
        editor.reset();
        EXPECT_EQ(target.sourceBounds(), QRectF(70, frame.y(), frame.width(), frame.height()));
        EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);

        // A change of behaviour from the inspector stays too.
        editor = std::make_shared<QZCustomScaleEditor>(documented ? element : loose);
        picture.setScaleBehavior(QZScaleBehavior::scaleToFill);
        // Closing may put back only a behaviour that the editor itself set, so the one chosen
        // meanwhile survives.
        editor.reset();
        EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::scaleToFill);
    }
}

TEST_F(ElementGeometry, ASecondScaleEditorTakesOverFromTheFirst)
{
    QZMediaFillImageProperties &picture = fillWithPicture(*element);
    const wire::Graphics_Element before = element->protoData();
    auto first = std::make_shared<QZCustomScaleEditor>(element);
    auto second = std::make_shared<QZCustomScaleEditor>(element);
    EXPECT_EQ(element->scaleEditor(), second.get());
    EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);
    // Preparing again must not take the opened state for the one from before.
    element->prepareForCustomScaleEditor(second.get());
    EXPECT_EQ(picture.scaleBehavior(), QZScaleBehavior::customScale);
    second->detach();
    // The first editor was displaced long before it is released, so its end must not disturb what
    // the second has restored.
    first.reset();
    second.reset();
    EXPECT_EQ(element->protoData().SerializeAsString(), before.SerializeAsString());
    EXPECT_FALSE(history.canUndo());

    first = std::make_shared<QZCustomScaleEditor>(element);
    second = std::make_shared<QZCustomScaleEditor>(element);
    second->setBoundsOriginX(70);
    settle();
    // Now the current editor goes first and the displaced one after it. The edit still has to undo
    // in one step to the state before either opened.
    second.reset();
    first.reset();
    history.undo();
    EXPECT_EQ(element->protoData().SerializeAsString(), before.SerializeAsString());
    EXPECT_FALSE(history.canUndo());
}

TEST_F(ElementGeometry, ReleasingTheScaleEditorEndsEditingEvenWithStepsOfItsTime)
{
    fillWithPicture(*element).setCustomImageBounds({50, 60, 400, 200});
    auto editor = std::make_shared<QZCustomScaleEditor>(element);
    // Moves the frame by 10 while the media stays at x = 50. The step remembers that, although the
    // editor is released before it is undone.
    element->setBoundsOriginX(frame.x() + 10);
    settle();
    editor.reset();
    EXPECT_EQ(element->scaleEditor(), nullptr);

    element->setBoundsOriginX(frame.x() + 30);
    // The frame went on from 110 to 130, so the media moves by 20, from 50 to 70.
    EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(70, 60, 400, 200)));
    // The first undo takes the media back to 50. The second moves the frame alone and must not
    // bring the editor back.
    history.undo();
    history.undo();
    EXPECT_TRUE(isNear(element->sourceBounds(), QRectF(50, 60, 400, 200)));
    EXPECT_EQ(element->scaleEditor(), nullptr);
}

TEST_F(ElementGeometry, MediaAtRightAnglesLeavesTheLockEditableAtAnyRotation)
{
    // What counts is the angle between media and frame, which stays at 90 however far the element
    // turns. At 38.3 degrees the media itself stands at 128.3 on the canvas.
    fillWithPicture(*element).setCustomImageRotation(90);
    for (const double rotation : {0.1, 38.3, 200.7, -77.77}) {
        element->setRotation(rotation);
        EXPECT_TRUE(element->isAspectRatioLockEditable()) << rotation;
    }
}

} // namespace
} // namespace qz::test
