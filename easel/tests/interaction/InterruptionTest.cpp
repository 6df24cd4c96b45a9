/*
 * Checks that a mouse or key gesture cut short at an awkward moment leaves the host's undo history
 * closed, with registration enabled and no group or stray gesture open. A typical test starts a
 * gesture, interrupts it, inspects the history, then lets the leftover moves and the release
 * arrive, which must change nothing more. The Interruption fixture supplies the rotation to cut
 * short, the lost release and the check for rest. MidGesture runs one undo-and-redo scenario over
 * several kinds of gesture, and a random run at the end applies the same check after thousands of
 * mixed events.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/tests/interaction/InteractionFixture.h>

#include <algorithm>
#include <random>

namespace qz::test {
namespace {

class Interruption : public InteractionFixture
{
protected:
    // The press lands on the middle of the right edge of the 100 by 100 element, (200, 150), where
    // the command key turns a resize into a rotation. A failed ASSERT returns from this helper
    // alone, so the calling test carries on after it.
    void startRotating()
    {
        select({0});
        hold(command);
        pressAndMove({200, 150}, {200, 190});
        ASSERT_EQ(operation(), MouseDragOperation::rotate);
    }
    // Sends a plain move that reports no button down, which is how the canvas finds out that the
    // button went up without a release event. It goes straight to the view, past the fixture's
    // mouse helpers.
    void loseTheRelease()
    {
        const QPointF position(5, 5);
        QMouseEvent move(QEvent::MouseMove, position, view()->mapToGlobal(position), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(view(), &move);
    }
    // The nudging flag converts to 1 or 0, so exactly one open gesture is accepted while an arrow
    // is held and none otherwise. A level of 1 with no arrow held fails.
    bool isUndoAtRest() const
    {
        // A held arrow is a gesture without a drag.
        return host.history.isUndoRegistrationEnabled() && host.history.groupingLevel() == 0
               && host.history.gestureLevel() == int(CanvasInternals::interaction(canvas).keys().isNudging());
    }

    // Added before the test body runs, so the tests reach it as index 0.
    std::shared_ptr<TestElement> element = add({100, 100, 100, 100});
};

// Each interruption must close the rotation by itself and register it under its usual name,
// although the release comes only afterwards.
TEST_F(Interruption, ADragCutShortStillRegistersItsUndo)
{
    const std::function<void()> interruptions[] = {
        [&] { loseTheRelease(); },
        [&] { canvas.setDataSource(&host); },
        [&] {
            // The dialog lives as long as the lambda, so the checks run after the canvas has lost
            // activation and the other window is gone.
            QWidget dialog;
            showAndActivate(dialog);
        },
        [&] { canvas.hide(); },
    };
    for (const auto &interrupt : interruptions) {
        // The pointer difference is the index of the interruption, which names the failing one in
        // the output.
        SCOPED_TRACE(&interrupt - interruptions);
        // The dialog takes activation from the canvas, so it has to be won back before the next
        // rotation.
        showAndActivate(canvas);
        startRotating();
        interrupt();
        EXPECT_TRUE(isUndoAtRest());
        EXPECT_EQ(readOut(), "");
        // The late release must not add a second step: the list below holds one name. Undoing
        // everything also gives the next interruption an unturned element.
        release();
        EXPECT_EQ(undoAll(), QStringList{"Rotate"});
    }
}

// The element being turned disappears while the button is still down, and no release follows, so
// the deletion itself has to close the gesture.
TEST_F(Interruption, DeleteEndsARotationSoThatTheHostCanUndoIt)
{
    startRotating();
    type(Qt::Key_Delete);
    EXPECT_TRUE(host.elements.isEmpty());
    EXPECT_TRUE(isUndoAtRest());
}

/// Registers the way back from each turn, as a model element does, so that an undone rotation can be redone.
class TurningElement : public TestElement
{
public:
    explicit TurningElement(UndoManager &history)
        : m_history(history)
    {}
    UndoManager *undoManager() const { return &m_history; }
    void setRotation(double rotation) override
    {
        // The exchange stores the new angle and hands the old one to the undo step in one
        // expression. Turning from 0 to 30 records a call with 0; undoing makes that call, which
        // in turn records 30 for the redo.
        recordUndo(this, &TurningElement::setRotation, std::exchange(m_turn, rotation));
    }
    double rotation() const override { return m_turn; }

private:
    // Held by reference, so the manager must outlive the element.
    UndoManager &m_history;
    double m_turn = 0;
};

TEST_F(Interruption, AnUndoInMidDragEndsTheDragThenTakesItBack)
{
    // The fixture's element is replaced both in the host's list, where startRotating selects index
    // 0, and in the member, which the checks read.
    const auto turning = std::make_shared<TurningElement>(host.history);
    turning->setBounds(element->bounds());
    host.elements = {turning};
    element = turning;
    startRotating();
    const double turned = element->rotation();
    // Without a real turn the later comparisons with 0 would pass whatever the undo did.
    ASSERT_NE(turned, 0);
    type(Qt::Key_Z); // With Control still held, as the host's shortcut sees it.
    host.history.undo();
    EXPECT_EQ(operation(), MouseDragOperation::none);
    EXPECT_TRUE(isUndoAtRest());
    EXPECT_EQ(element->rotation(), 0);
    // The button is still down as far as the test is concerned, so this move would turn the
    // element again if the drag had survived the undo.
    moveTo({200, 220});
    release();
    EXPECT_EQ(element->rotation(), 0);
    ASSERT_TRUE(host.history.canRedo());
    host.history.redo();
    EXPECT_EQ(element->rotation(), turned);

    // A move, and a redo in mid-drag.
    host.history.undo();
    // With the command key let go, a press in the middle of the square starts a plain move.
    hold({});
    pressAndMove({150, 150}, {170, 150});
    // The undo above has put the rotation back on the redo side. The drag must be closed before
    // the redo is carried out, so its move is registered first and leaves the redo nothing to
    // bring back.
    host.history.redo();
    EXPECT_EQ(operation(), MouseDragOperation::none);
    EXPECT_EQ(element->rotation(), 0) << "the move's step, new, has emptied the redo";
    release();
    EXPECT_EQ(undoAll(), QStringList{"Move"});
}

// A new value needs a case in the switch below, which sets up the scene and the two points, and an
// entry in the instantiated list. Neither follows from the enum by itself.
enum class Gesture { move, resize, rotate, marquee, controlPoint, guideline, scaleEditor, heldArrow };

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second Test base class.
class MidGesture : public Interruption, public ::testing::WithParamInterface<Gesture>
{
};

// Turns a rectangle into text that can be compared, such as "100,100 130x100". The default number
// format keeps six significant digits, so smaller differences do not show.
QString describe(const QRectF &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

/// Press, move, undo, move on, release: the undo ends the gesture at its start, and its redo brings back the step.
TEST_P(MidGesture, AnUndoEndsItAtItsStartAndTheRedoBringsItBack)
{
    const auto turning = std::make_shared<TurningElement>(host.history);
    turning->setBounds({100, 100, 100, 100});
    host.elements = {turning};
    // Reads whatever the gesture is expected to change. This version suits the move, resize,
    // rotation and arrow; the other cases replace it with a reading of their own.
    std::function<QString()> state = [&] {
        return describe(turning->bounds()) + QStringLiteral(" turned %1").arg(turning->rotation());
    };
    QPointF from, to;
    switch (GetParam()) {
    case Gesture::move:
        std::tie(from, to) = std::pair(QPointF(150, 150), QPointF(170, 160));
        break;
    case Gesture::resize:
        select({0});
        std::tie(from, to) = std::pair(QPointF(200, 150), QPointF(230, 150));
        break;
    // Same press point as the resize; only the held command key makes the difference.
    case Gesture::rotate:
        select({0});
        hold(command);
        std::tie(from, to) = std::pair(QPointF(200, 150), QPointF(200, 190));
        break;
    // Starts on empty canvas and ends in the middle of the element, so the selection count is what
    // changes.
    case Gesture::marquee:
        state = [&] { return QStringLiteral("selected %1").arg(host.selection.size()); };
        std::tie(from, to) = std::pair(QPointF(400, 400), QPointF(150, 150));
        break;
    case Gesture::controlPoint: {
        const auto path = std::make_shared<PathElement>(host.history, QList<QPointF>{{100, 100}, {300, 100}});
        host.elements = {path};
        doubleClick({150, 100});
        // The path is captured by value because the function outlives this block. The guideline
        // and picture cases do the same.
        state = [path] {
            QStringList points;
            for (const QPointF point : path->positions())
                points.append(QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
            return points.join(' ');
        };
        std::tie(from, to) = std::pair(QPointF(100, 100), QPointF(80, 90));
        break;
    }
    case Gesture::guideline: {
        const auto guideline = std::make_shared<TestGuideline>(QZRulerGuidelineOrientation::horizontal, 300);
        host.guidelines = {guideline};
        canvas.guidelineNeedsDisplay(guideline);
        state = [guideline] { return QString::number(guideline->location()); };
        std::tie(from, to) = std::pair(QPointF(500, 300), QPointF(500, 330));
        break;
    }
    // The press point lies inside the frame, which starts at x = 400, but left of the media, which
    // starts at 450. The drag therefore moves the crop and not the picture behind it.
    case Gesture::scaleEditor: {
        const auto picture = add<MediaElement>({400, 300, 100, 100});
        picture->media = {450, 300, 200, 100};
        doubleClick({420, 350});
        state = [picture] { return describe(picture->bounds()) + " showing " + describe(picture->media); };
        std::tie(from, to) = std::pair(QPointF(420, 350), QPointF(420, 380));
        break;
    }
    case Gesture::heldArrow:
        select({0});
        break;
    }
    const bool byKey = GetParam() == Gesture::heldArrow;
    // A key held down keeps arriving as a release and a press, both flagged as repeats. Such a
    // release must not be taken for the end of the gesture.
    const auto holdOn = [&] {
        sendKey(Qt::Key_Right, false, true);
        sendKey(Qt::Key_Right, true, true);
    };

    // Taken after the setup, so that selecting or double-clicking does not count as part of the
    // gesture.
    const QString start = state();
    if (byKey) {
        sendKey(Qt::Key_Right, true);
        holdOn();
    } else {
        pressAndMove(from, to);
    }
    const QString during = state();
    // A gesture without effect would make the comparisons that follow meaningless.
    ASSERT_NE(during, start);
    // A marquee edits nothing: it ends with what it has selected, and the history is left alone.
    const bool edits = GetParam() != Gesture::marquee;

    host.history.undo();
    EXPECT_EQ(state(), edits ? start : during);
    if (byKey) {
        holdOn();
        sendKey(Qt::Key_Right, false);
    } else {
        // A drag still alive would carry the element another 20 points each way and show up in the
        // next comparison.
        moveTo(to + QPointF(20, 20));
        release();
    }
    EXPECT_EQ(state(), edits ? start : during);
    EXPECT_TRUE(isUndoAtRest());
    // For the marquee both undo and redo find an empty history, so its state stays as it was
    // during the drag right to the end.
    EXPECT_EQ(host.history.canRedo(), edits);
    host.history.redo();
    EXPECT_EQ(state(), during);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MidGesture,
                         ::testing::Values(Gesture::move, Gesture::resize, Gesture::rotate, Gesture::marquee,
                                           Gesture::controlPoint, Gesture::guideline, Gesture::scaleEditor,
                                           Gesture::heldArrow));

// Dragging down by 202 brings the element's top to 302, two points from the other's top at 300,
// which calls up an alignment guide. Escape must wipe it from the screen at once, and the late
// release must not bring it back.
TEST_F(Interruption, GuidesLeaveNoTraceWhenTheSelectionGoesInMidDrag)
{
    add({400, 300, 100, 100});
    pressAndMove({150, 150}, {150, 352});
    ASSERT_FALSE(canvas.dynamicGuidelines().isEmpty());
    type(Qt::Key_Escape);
    EXPECT_TRUE(isScreenUpToDate());
    release();
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Interruption, EscapeEndsACropWhileItsEditorIsStillAttached)
{
    struct Picture : MediaElement
    {
        void setBounds(const QRectF &frame) override
        {
            // Outside the editor the media travels with its frame, while in the editor the frame
            // moves alone. The media's place thus tells whether a frame change arrived with the
            // editor attached. The offset has to be worked out before the base class overwrites
            // the old bounds.
            if (!scaleEditor())
                media.translate(frame.topLeft() - bounds().topLeft());
            MediaElement::setBounds(frame);
        }
    };
    const auto picture = add<Picture>({400, 300, 100, 100});
    const QRectF media = picture->media = {450, 300, 200, 100};
    doubleClick({420, 350});
    // Moves the crop down by 30, from 300 to 330.
    pressAndMove({420, 350}, {420, 380});
    ASSERT_EQ(picture->bounds().top(), 330);
    type(Qt::Key_Escape);
    // The button is still down, but this move comes after Escape and must not reach the picture.
    moveTo({420, 420});
    release();

    EXPECT_EQ(undoAll(), QStringList{"Move"});
    EXPECT_EQ(picture->bounds().top(), 300);
    EXPECT_EQ(picture->media, media);
}

// The second canvas shares the host and its history with the fixture's canvas, and is destroyed
// with the button down, once in pen mode and once while rotating. Its destructor is the last
// chance to close the gesture.
TEST_F(Interruption, ACanvasDestroyedInMidDragLeavesUndoAtRest)
{
    for (const bool withPen : {true, false}) {
        auto doomed = std::make_unique<EaselViewController>();
        doomed->setDataSource(&host);
        doomed->setSelectionController(&host);
        doomed->resize(1000, 800);
        doomed->show();
        // The fixture's helpers work on its own canvas, so points for this one are mapped by hand.
        const auto at = [&](QPointF point) { return doomed->scrollView()->mapFromDocument(point).toPoint(); };
        if (withPen) {
            doomed->setIsPenToolMode(true);
            doomed->setEditingElement(std::make_shared<PathElement>(host.history, QList{QPointF(10, 10)}));
        }
        host.selection = {0};
        QTest::mousePress(doomed->canvasView(), Qt::LeftButton, command, at({200, 150}));
        // Proves that the press opened a gesture; otherwise the check after the destruction would
        // prove nothing.
        EXPECT_FALSE(isUndoAtRest());
        doomed.reset();
        EXPECT_TRUE(isUndoAtRest());
        undoAll();
    }
}

TEST_F(Interruption, NoOrderOfEventsLeavesAGestureOpen)
{
    // The fixed seed repeats a failing run with the same standard library. Another library may
    // implement discrete_distribution differently, so step numbers do not carry over.
    std::mt19937 random(20240611);
    // Gives 0 to limit - 1 and needs a limit above zero, hence the checks for empty lists before
    // it is called. As a condition, below(4) holds three times out of four.
    const auto below = [&](qsizetype limit) { return int(random() % limit); };
    const auto somewhere = [&]() -> QPointF {
        // Mostly where something can be grabbed; otherwise anywhere, the rulers included.
        if (const EaselElementPtr edited = canvas.editingElement(); edited && below(2)) {
            if (const QList<EaselControlPoint> points = edited->controlPoints(); !points.isEmpty()) {
                if (const QPointF point = points[below(points.size())].point();
                    containsPoint(canvas.visibleArea(), point))
                    return point;
            }
        }
        const EaselElementList targets = below(2) ? canvas.selectedElements() : host.elements;
        if (!targets.isEmpty() && below(4)) {
            const QRectF frame = targets[below(targets.size())]->bounds();
            // Each factor is 0, 1 or 2 halves, which yields the corners, the edge middles and the
            // centre: for a width of 50 the offsets are 0, 25 and 50.
            const QPointF point(frame.x() + frame.width() * below(3) / 2, frame.y() + frame.height() * below(3) / 2);
            if (containsPoint(canvas.visibleArea(), point))
                return point;
        }
        // Within the window, whatever the zoom: a point beyond it would reach no widget.
        const QRectF visible = canvas.visibleArea();
        // One time in eight a coordinate falls 10 points before the visible area, on a ruler. The
        // clamp keeps the limit at 1 or more even when hardly anything is visible.
        return visible.topLeft()
               + QPointF(below(8) ? below(std::clamp(int(visible.width()), 1, 900)) : -10,
                         below(8) ? below(std::clamp(int(visible.height()), 1, 700)) : -10);
    };
    AnnouncedSelection announced(host, canvas);
    EaselViewSelectionController *const selections[] = {&host, &host, &announced, &announced, nullptr};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Return};
    const Qt::KeyboardModifiers heldKeys[] = {{}, {}, {}, shift, option, command, command | shift, shift | option};
    // The first number is a relative weight. The weights add up to 92, so a move is picked about
    // 30 times in 92, and reloading the canvas once.
    const std::pair<int, std::function<void()>> actions[] = {
        {30, [&] { moveTo(somewhere()); }},
        {30, [&] { isPressed() ? release() : press(somewhere()); }},
        {4, [&] { isPressed() ? loseTheRelease() : doubleClick(somewhere()); }},
        {8, [&] { hold(heldKeys[below(std::size(heldKeys))]); }},
        {8, [&] { sendKey(keys[below(std::size(keys))], below(3), !below(4)); }},
        {4, [&] { below(3) ? host.history.undo() : host.history.redo(); }},
        {3, [&] { canvas.setEditingMode(EaselEditingMode(below(4))); }},
        {1, [&] { canvas.setDataSource(below(5) ? &host : nullptr); }},
        {1, [&] { canvas.reloadCanvas(); }},
        {1, [&] { canvas.setSelectionController(selections[below(std::size(selections))]); }},
        {2,
         [&] {
             // An earlier step may have taken the data source away.
             if (!canvas.dataSource())
                 canvas.setDataSource(&host);
             // Trimming to eight, adding two and removing one leaves at most nine elements, so the
             // scene stays small over the whole run.
             while (host.elements.size() > 8)
                 host.elements.removeAt(below(host.elements.size()));
             const QRectF frame(below(600), below(400), 20 + below(150), 20 + below(150));
             add<MediaElement>(frame);
             host.elements.append(std::make_shared<PathElement>(
                 host.history, QList{frame.bottomRight(), frame.bottomRight() + QPointF(60, 0), frame.center()}));
             // May hit an element that is selected, edited or being dragged at this moment.
             host.elements.removeAt(below(host.elements.size()));
         }},
    };
    std::vector<int> weights;
    std::ranges::transform(actions, std::back_inserter(weights), [](const auto &action) { return action.first; });
    std::discrete_distribution<int> pick(weights.begin(), weights.end());

    QSet<int> operationsSeen;
    for (int step = 0; step < 4000; ++step) {
        actions[pick(random)].second();
        operationsSeen.insert(int(operation()));
        // A drag in progress rightly keeps a gesture open, so the history is checked only between
        // drags.
        if (operation() == MouseDragOperation::none) {
            ASSERT_TRUE(isUndoAtRest()) << "step " << step;
            ASSERT_TRUE(canvas.dynamicGuidelines().isEmpty()) << "step " << step;
        }
    }
    // Counts on the operations being numbered from 0 without gaps and on pan being the last.
    EXPECT_EQ(operationsSeen.size(), int(MouseDragOperation::pan) + 1) << "the run should reach every kind of drag";
    // The run may stop in mid-drag; this ends whatever is left.
    loseTheRelease();
    EXPECT_TRUE(isUndoAtRest());
}

} // namespace
} // namespace qz::test
