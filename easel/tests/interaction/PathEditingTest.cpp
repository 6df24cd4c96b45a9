/*
 * Exercises drawing a path with the pen and editing the points of a finished one, through clicks,
 * drags and keys sent to the canvas. PenDrawing's draw() enters pen mode and clicks the points,
 * after which each test leaves, undoes or interrupts the drawing and checks the path, the host's
 * recorded calls and the undo names. PathEditing starts with a square path already opened for
 * editing by a double click. Undo must work point by point in both, also in the middle of a press.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/chrome/EaselPenToolViewController.h>
#include <easel/element/EaselCursor.h>
#include <easel/tests/interaction/InteractionFixture.h>

#include <QLineEdit>

namespace qz::test {
namespace {

using Points = QList<QPointF>;
using enum QZQuitPenToolEventType;

class PenDrawing : public InteractionFixture
{
protected:
    // The element comes from the canvas, which creates it in the course of the clicks. The result
    // is null if nothing is being edited or if it is not a PathElement.
    std::shared_ptr<PathElement> draw(const Points &points)
    {
        canvas.setIsPenToolMode(true);
        for (const QPointF &point : points)
            click(point);
        return std::dynamic_pointer_cast<PathElement>(canvas.editingElement());
    }
    // A hidden panel reads as an empty string, so comparing with "" checks that the panel is gone.
    QString hint()
    {
        const EaselPenToolViewController *panel = CanvasInternals::penToolHelperViewController(canvas);
        return panel->isVisible() ? panel->text() : QString();
    }
};

TEST_F(PenDrawing, DrawsCornersAndCurvesAndClosesOnTheFirstPoint)
{
    // Leaves a "Move" in the history before the drawing starts, to show at the end that the pen's
    // steps stay apart from it.
    add({500, 400, 50, 50});
    drag({520, 420}, {540, 440});
    host.closesPaths = true;
    canvas.setIsPenToolMode(true);
    EXPECT_EQ(hint(), "Click anywhere to start your path");

    // The second click falls on the point just placed and must not add another.
    const auto path = draw({{100, 100}, {100, 100}});
    EXPECT_TRUE(hint().startsWith("Click to create a line."));
    pressAndMove({200, 100}, {205, 100});
    moveTo({235, 140});
    EXPECT_TRUE(canvas.isDraggingPenTool());
    release();
    click({200, 300});
    click({200, 300});
    EXPECT_EQ(path->positions(), (Points{{100, 100}, {200, 100}, {200, 300}}));
    EXPECT_EQ(path->anchors[1].handle, QPointF(250, 140));
    EXPECT_FALSE(path->anchors[2].handle);
    EXPECT_TRUE(hint().startsWith("Click the first point"));

    // No button is down here. The band runs from the last point, (200, 300), to the pointer, so
    // (300, 300) lies halfway along it.
    moveTo({400, 300});
    EXPECT_EQ(cursor(), easelCursor(EaselCursor::penTool));
    EXPECT_FALSE(isNear(colorAt({300, 300}), Qt::white)) << "the rubber band";
    // One point off the first anchor each way is still close enough to offer closing the path.
    moveTo({101, 101});
    EXPECT_EQ(cursor(), easelCursor(EaselCursor::penToolClose));
    EXPECT_EQ(readOut(), "4");
    EXPECT_TRUE(isScreenUpToDate());

    click({101, 101});
    EXPECT_EQ(host.reportedQuitEvent, clickedFirstPathPoint);
    EXPECT_TRUE(path->closed);
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{path});
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_EQ(hint(), "");

    EXPECT_EQ(host.history.undoActionName(), "Add Path");
    host.history.undo();
    EXPECT_FALSE(host.elements.contains(path));
    EXPECT_EQ(undoAll(), (QStringList{"", "", "Move"})) << "one step for each point, and the earlier move";
}

TEST_F(PenDrawing, EveryWayOutAsksTheHostAndKeepsThePath)
{
    QLineEdit field(&canvas);
    field.setGeometry(0, 0, 10, 10);
    field.show();
    // Pairs each way of leaving with the event the host should be told. A change of mode and a
    // loss of focus are both reported as the Escape key.
    const std::pair<std::function<void()>, QZQuitPenToolEventType> ways[] = {
        {[&] { type(Qt::Key_Escape); }, escapeKey},
        {[&] { type(Qt::Key_Return); }, returnKey},
        {[&] {
             doubleClick({300, 300});
         },
         doubleClicked},
        {[&] { canvas.setEditingMode(EaselEditingMode::Shape); }, escapeKey},
        {[&] { field.setFocus(); }, escapeKey},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(&way - ways);
        const auto path = draw({{100, 100}, {200, 100}});
        // Cleared after drawing, so the count below covers the way out alone.
        host.calls.clear();
        way.first();
        EXPECT_EQ(host.reportedQuitEvent, way.second);
        EXPECT_EQ(host.calls.count("penToolElementDidFinish"), 1);
        EXPECT_TRUE(host.elements.contains(path));
        EXPECT_FALSE(canvas.isPenToolMode() || canvas.editingElement() || path->closed);
    }
}

// Activating another window is not a way out, unlike moving the focus to a field within the
// canvas.
TEST_F(PenDrawing, AnotherWindowDoesNotEndIt)
{
    const auto path = draw({{100, 100}});
    QWidget dialog;
    showAndActivate(dialog);
    EXPECT_EQ(canvas.editingElement(), path);
}

// Each Backspace takes the last point. With one point left, the next one removes the whole element
// through the host and leaves pen mode.
TEST_F(PenDrawing, DeleteTakesPointsBackAndThenThePath)
{
    const auto path = draw({{100, 100}, {200, 100}});
    type(Qt::Key_Backspace);
    EXPECT_EQ(path->positions(), (Points{{100, 100}}));
    EXPECT_TRUE(hint().startsWith("Click to create a line."));
    type(Qt::Key_Backspace);
    EXPECT_EQ(host.calls.count("removeElement"), 1);
    EXPECT_FALSE(canvas.isPenToolMode());
}

TEST_F(PenDrawing, EscapeInMidPressEndsTheDragFirst)
{
    const auto path = draw({{100, 100}});
    pressAndMove({200, 100}, {210, 100});
    type(Qt::Key_Escape);
    // The handle is compared with its own value right after Escape, so the test does not depend on
    // where the drag had brought it.
    const std::optional<QPointF> handle = path->anchors[1].handle;
    moveTo({300, 300});
    EXPECT_EQ(path->anchors[1].handle, handle);
    EXPECT_EQ(undoAll(), (QStringList{"Add Path", ""}));
}

// The undo first completes the point being placed, then removes it together with its handle. That
// is why the redo can bring both back.
TEST_F(PenDrawing, AnUndoInMidPressEndsThePointFirst)
{
    const auto path = draw({{100, 100}});
    pressAndMove({200, 100}, {210, 120});
    ASSERT_TRUE(path->anchors[1].handle);
    host.history.undo();
    EXPECT_EQ(path->positions(), (Points{{100, 100}}));
    moveTo({300, 300});
    release();
    EXPECT_EQ(path->positions(), (Points{{100, 100}}));
    host.history.redo();
    EXPECT_EQ(path->positions(), (Points{{100, 100}, {200, 100}}));
    EXPECT_TRUE(path->anchors[1].handle);
}

TEST_F(PenDrawing, ChoosingThePenAgainKeepsThePathBeingDrawn)
{
    const auto path = draw({{100, 100}, {200, 100}});
    // Choosing the current mode again must not reach the host at all; on failure the message lists
    // the calls made since this count.
    const qsizetype reports = host.calls.size();
    canvas.setEditingMode(EaselEditingMode::Pen);
    EXPECT_EQ(host.calls.size(), reports) << host.calls.mid(reports).join(", ").toStdString();
    EXPECT_EQ(canvas.editingElement(), path);
    click({200, 200});
    type(Qt::Key_Return);
    EXPECT_EQ(path->positions(), (Points{{100, 100}, {200, 100}, {200, 200}}));
    EXPECT_EQ(host.calls.count("penToolElementDidFinish"), 1);
    EXPECT_EQ(undoAll(), (QStringList{"Add Path", "", ""}));
}

// Undoing the first point takes the element away and leaves pen mode, and the redo resumes drawing
// on the same object.
TEST_F(PenDrawing, TheCreationIsUndoneAndRedoneWhileDrawing)
{
    const auto path = draw({{100, 100}});
    EXPECT_EQ(undoAll(), QStringList{"Create Shape"});
    EXPECT_TRUE(host.elements.isEmpty());
    EXPECT_FALSE(canvas.isPenToolMode());

    host.history.redo();
    EXPECT_EQ(canvas.editingElement(), path);
    click({200, 100});
    host.history.undo();
    EXPECT_TRUE(hint().startsWith("Click to create a line."));
    click({200, 100});
    type(Qt::Key_Return);
    EXPECT_EQ(undoAll(), (QStringList{"Add Path", ""}));
}

// Opens the square for editing with a double click just inside its top edge, clear of the corners
// and of the edge's middle at (200, 100). The path is declared last but initialised before the
// constructor's body uses it.
class PathEditing : public InteractionFixture
{
protected:
    PathEditing()
    {
        host.elements = {path};
        doubleClick({150, 105});
    }

    Points selectedPoints() const
    {
        Points points;
        for (const EaselControlPoint &point : canvas.selectedControlPoints())
            points.append(point.point());
        return points;
    }

    std::shared_ptr<PathElement> path =
        std::make_shared<PathElement>(host.history, Points{{100, 100}, {300, 100}, {300, 300}, {100, 300}});
};

TEST_F(PathEditing, InsertsAtAMidPointAndDragsTheSelection)
{
    ASSERT_EQ(canvas.editingMode(), EaselEditingMode::EditingPath);
    // Pressing the middle of the top edge inserts a point there, and the same drag carries it up
    // by 40.
    pressAndMove({200, 100}, {200, 60});
    EXPECT_EQ(readOut(), "5 pt");
    hold(shift);
    EXPECT_EQ(path->dragModifiers, shift);
    release();
    // Shift is still held, so the first corner joins the inserted point in the selection and both
    // move left by 10.
    drag({100, 100}, {90, 100});
    EXPECT_EQ(path->positions().mid(0, 3), (Points{{90, 100}, {190, 60}, {300, 100}}));
    EXPECT_TRUE(isScreenUpToDate());

    hold({});
    click({600, 500});
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
}

// Turned by 270 about its centre (200, 200), the path shows its corner (100, 100) at (300, 100).
// Thirty points to the right on screen are then thirty points up in the path's own frame, hence
// (100, 70).
TEST_F(PathEditing, ADragOnATurnedPathArrivesInItsOwnFrame)
{
    path->setRotation(270);
    drag({300, 100}, {330, 100});
    EXPECT_EQ(path->anchors[0].point, QPointF(100, 70));
}

// The double click turns the corner into a curve with a handle 20 points to its right. Dragging
// that handle must leave the anchor where it is.
TEST_F(PathEditing, ADoubleClickTogglesAndAHandleIsDraggedAlone)
{
    doubleClick({300, 100});
    drag({320, 100}, {350, 80});
    EXPECT_EQ(path->anchors[1].point, QPointF(300, 100));
    EXPECT_EQ(path->anchors[1].handle, QPointF(350, 80));
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(PathEditing, TheMarqueeTogglesPointsAndDeleteRemovesThem)
{
    AnnouncedSelection selection(host, canvas);
    canvas.setSelectionController(&selection);
    // Catches the two top corners. The second marquee, with Shift, covers the two right ones:
    // (300, 100) is caught again and drops out, while (300, 300) joins.
    drag({50, 50}, {350, 120});
    hold(shift);
    drag({350, 50}, {280, 350});
    EXPECT_EQ(selectedPoints(), (Points{{300, 300}, {100, 100}}));
    type(Qt::Key_Delete);
    EXPECT_EQ(path->positions(), (Points{{300, 100}, {100, 300}}));

    // Two points remain. Deleting one would leave a single point, which is no path, so the element
    // goes altogether.
    click({300, 100});
    type(Qt::Key_Delete);
    EXPECT_TRUE(host.elements.isEmpty());
    EXPECT_FALSE(canvas.editingElement());
}

// Three points are selected, one of them inserted, and the undo takes that one away. Counting it
// would make three of four points deleted and remove the path; only two are really there, so two
// stay.
TEST_F(PathEditing, DeleteDoesNotCountAPointThatUndoHasRemoved)
{
    click({200, 100});
    hold(shift);
    click({100, 100});
    click({100, 300});
    undoAll();
    type(Qt::Key_Delete);
    EXPECT_EQ(path->positions(), (Points{{300, 100}, {300, 300}}));
    EXPECT_EQ(host.elements.size(), 1);
}

} // namespace
} // namespace qz::test
