/*
 * Covers selecting, hovering and leaving nested editing states with the mouse, Shift and Escape.
 * Most tests share three squares, a, b and c, at indexes 0 to 2, and compare the host's list of
 * indexes after each event. The screen, rulers, toolbar and cursor are checked alongside, since
 * they have to follow the selection while a drag is still going on. The last test stands apart and
 * looks at how sibling widgets cover the canvas.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasParameterEditing.h>
#include <easel/element/EaselCursor.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/tests/interaction/InteractionFixture.h>

#include <QLabel>

namespace qz::test {
namespace {

using Indexes = QList<int>;

// Three squares of 60 in a row with gaps of 40, so that a point such as (180, 130) hits none of
// them.
class Selection : public InteractionFixture
{
protected:
    std::shared_ptr<TestElement> a = add({100, 100, 60, 60});
    std::shared_ptr<TestElement> b = add({200, 100, 60, 60});
    std::shared_ptr<TestElement> c = add({300, 100, 60, 60});
};

class Button : public WordyElement, public QZInteractiveElement
{
public:
    std::optional<QCursor> cursor(QPointF) const override { return Qt::WhatsThisCursor; }
    // Takes presses on its left half only; a press on the right half is left to the canvas and
    // selects the element like any other.
    bool acceptsMouseDown(const QMouseEvent &, QPointF at) override { return at.x() < bounds().center().x(); }
    void drawMouseOver(DrawingContext &, QPointF, bool, EaselElementDrawingHints) override {}
};

TEST_F(Selection, ClicksReplaceExtendAndClear)
{
    click({230, 130});
    EXPECT_EQ(host.selection, Indexes{1});
    hold(shift);
    click({130, 130});
    EXPECT_EQ(host.selection, (Indexes{1, 0}));
    // a spans 100 to 160 and b 200 to 260, so the two together measure 160 by 60.
    EXPECT_EQ(toolbarSize(), QSizeF(160, 60));
    EXPECT_TRUE(isScreenUpToDate());

    // With Shift held, the press takes b out of the selection, and the drag after it moves
    // nothing.
    drag({230, 130}, {250, 150});
    EXPECT_EQ(host.selection, Indexes{0});
    // A click on empty canvas keeps the selection while Shift is held and clears it without.
    click({500, 500});
    EXPECT_EQ(host.selection, Indexes{0});
    EXPECT_TRUE(isScreenUpToDate());

    hold({});
    click({500, 500});
    EXPECT_EQ(host.selection, Indexes{});
    EXPECT_TRUE(isScreenUpToDate());
    EXPECT_FALSE(host.history.canUndo()) << "nothing has moved";
}

TEST_F(Selection, TheMarqueeCatchesLiveAndTogglesWithShift)
{
    c->setLocked(true);
    select({0, 1});
    hold(shift);
    // The marquee spans x from 240 to 400 and so touches b and c. Toggling removes b, which was
    // selected, and adds c, although c is locked.
    pressAndMove({400, 80}, {240, 120});
    EXPECT_EQ(host.selection, (Indexes{2, 0}));
    EXPECT_EQ(canvas.marqueeSelectionBounds(), QRectF(240, 80, 160, 40));
    EXPECT_EQ(toolbarSize(), QSizeF(160, 40));
    EXPECT_EQ(CanvasInternals::horizontalRulerView(*canvas.scrollView())->echoSelection(), std::pair(240.0, 400.0));
    // Both points lie on c, but only the first is inside the marquee, which ends at y = 120.
    EXPECT_NE(colorAt({330, 110}), colorAt({330, 140}));

    // Letting go of Shift in mid-drag works the selection out anew: the marquee now replaces what
    // was selected before.
    hold({});
    EXPECT_EQ(host.selection, (Indexes{1, 2}));
    release();
    EXPECT_FALSE(canvas.marqueeSelectionBounds());
    EXPECT_FALSE(CanvasInternals::horizontalRulerView(*canvas.scrollView())->echoSelection());
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(Selection, ALockedElementIsSelectedButNeverChanged)
{
    b->setLocked(true);
    click({130, 130});
    hold(shift);
    click({230, 130});
    EXPECT_EQ(host.selection, (Indexes{0, 1}));

    hold({});
    // Only a moves, by 240, and the arrow key then adds 1 to its x. b stays put although it is
    // selected too.
    drag({130, 130}, {130, 370});
    type(Qt::Key_Right);
    EXPECT_EQ(a->bounds(), QRectF(101, 340, 60, 60));
    type(Qt::Key_Delete);
    EXPECT_EQ(host.elements, (EaselElementList{b, c}));

    select({0});
    // After the deletion b is index 0, and this press is on its lower right corner, where an
    // unlocked element would be resized.
    drag({260, 160}, {280, 190});
    EXPECT_EQ(b->bounds(), QRectF(200, 100, 60, 60));
}

// The press elsewhere does two things in one go: it ends the text editing and selects what it
// hits.
TEST_F(Selection, ADoubleClickEditsTextUntilAPressElsewhere)
{
    doubleClick({130, 130});
    EXPECT_EQ(canvas.textEditingElement(), a);
    click({230, 130});
    EXPECT_EQ(host.calls, (QStringList{"textEditingView", "textEditingDidEnd"}));
    EXPECT_EQ(host.selection, Indexes{1});
}

TEST_F(Selection, TheScaleEditorSwitchesUndoesAndLeavesNoStaleIndex)
{
    const auto picture = add<MediaElement>({400, 300, 100, 100});
    picture->media = {450, 300, 200, 100};
    doubleClick({420, 350});
    const auto editor = canvas.customScaleEditor();
    ASSERT_TRUE(editor);

    // (600, 350) is on the media but outside the frame, so the drag moves the source by (13, 17).
    // (420, 350) is in the frame but left of the media and picks the crop.
    drag({600, 350}, {613, 367});
    EXPECT_EQ(picture->media, QRectF(463, 317, 200, 100));
    click({420, 350});
    EXPECT_EQ(editor->selectionState(), QZCustomScaleEditor::Selection::crop);
    click({600, 350});
    EXPECT_EQ(editor->selectionState(), QZCustomScaleEditor::Selection::source);

    // A press on another element closes the editor and moves that element in the same drag.
    drag({230, 130}, {230, 230});
    EXPECT_FALSE(canvas.customScaleEditor());
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{b});
    EXPECT_EQ(b->bounds().top(), 200);

    EXPECT_EQ(undoAll(), (QStringList{"Move", "Move"}));
    EXPECT_EQ(picture->media, QRectF(450, 300, 200, 100));
}

// Three levels are open at once: the shape mode, the scale editor and the selection. Each Escape
// closes the outermost one and leaves the rest as they were.
TEST_F(Selection, EscapeBacksOutOneLevelAtATime)
{
    add<MediaElement>({400, 300, 100, 100});
    doubleClick({420, 350});
    canvas.setEditingMode(EaselEditingMode::Shape);
    type(Qt::Key_Escape);
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_TRUE(canvas.customScaleEditor());
    type(Qt::Key_Escape);
    EXPECT_FALSE(canvas.customScaleEditor());
    EXPECT_EQ(host.selection, Indexes{3});
    type(Qt::Key_Escape);
    EXPECT_EQ(host.selection, Indexes{});
    EXPECT_TRUE(isScreenUpToDate());
}

// Here a single Escape both deselects and ends the editing, for the text field as well as for the
// parameters.
TEST_F(Selection, EscapeLeavesNothingOpenOnWhatItDeselects)
{
    doubleClick({230, 130});
    ASSERT_TRUE(canvas.fieldEditor());
    type(Qt::Key_Escape);
    EXPECT_EQ(host.selection, Indexes{});
    EXPECT_FALSE(canvas.textEditingElement());

    a->parameters = {{"sides", "Sides", 5, 3, 12}};
    click({130, 130});
    ASSERT_EQ(CanvasInternals::parameterEditing(canvas).element(), a);
    type(Qt::Key_Escape);
    EXPECT_FALSE(CanvasInternals::parameterEditing(canvas).element());
}

TEST_F(Selection, AnInteractiveElementHoversAndTakesPresses)
{
    add<Button>({400, 300, 100, 100});
    moveTo({420, 350});
    EXPECT_EQ(cursor(), Qt::WhatsThisCursor);
    EXPECT_EQ(readOut(), "0");
    moveTo({380, 350});
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    EXPECT_EQ(readOut(), "");

    click({420, 350});
    // The press goes to the element instead of the selection, which stays empty.
    EXPECT_EQ(host.calls, (QStringList{"dismissPopovers", "interactiveElementMouseDown"}));
    EXPECT_EQ(host.selection, Indexes{});
    click({480, 350});
    EXPECT_EQ(host.selection, Indexes{3});
}

TEST_F(Selection, TheCursorTellsWhatAPressWouldDo)
{
    b->setLocked(true);
    c->addPoint({330, 130}, EaselControlPointType::shapeHandle);
    host.guidelines = {std::make_shared<TestGuideline>(QZRulerGuidelineOrientation::vertical, 120),
                       std::make_shared<TestGuideline>(QZRulerGuidelineOrientation::horizontal, 400)};
    select({0, 1, 2});
    // Each row gives a point, its plain cursor and the cursor with the command key. The locked b
    // offers no resize at its edge, and at (121, 130) the guideline one point away wins over the
    // element beneath it.
    const struct
    {
        QPointF point;
        QCursor plain;
        QCursor withCommand;
    } cases[] = {
        {{500, 500}, Qt::ArrowCursor, Qt::OpenHandCursor},
        {{140, 130}, Qt::ArrowCursor, Qt::OpenHandCursor},
        {{160, 130}, easelCursor(EaselCursor::scaleLeftRight), easelCursor(EaselCursor::rotateRight)},
        {{260, 130}, Qt::ArrowCursor, Qt::OpenHandCursor},
        {{121, 130}, easelCursor(EaselCursor::scaleLeftRight), easelCursor(EaselCursor::scaleLeftRight)},
        {{120, 400}, Qt::CrossCursor, Qt::CrossCursor},
        {{330, 130}, Qt::PointingHandCursor, Qt::OpenHandCursor},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(&each - cases);
        moveTo(each.point);
        EXPECT_EQ(cursor(), each.plain);
        hold(command);
        EXPECT_EQ(cursor(), each.withCommand);
        // Let go here, so that the next row starts without the modifier.
        hold({});
    }
}

TEST_F(Selection, RulersAndToolbarEchoThePointerOnlyOverTheCanvas)
{
    moveTo({250, 130});
    EXPECT_EQ(CanvasInternals::toolbarViewController(canvas)->xPosition(), 250);
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->echoCursor(), 130);
    // Five points left of the visible area the pointer is over the ruler, and both echoes must be
    // emptied instead of keeping their last value.
    moveTo({canvas.visibleArea().left() - 5, 130});
    EXPECT_FALSE(CanvasInternals::toolbarViewController(canvas)->xPosition());
    EXPECT_FALSE(CanvasInternals::verticalRulerView(*canvas.scrollView())->echoCursor());
}

// The press is not used up by hiding the preview; it goes on to select b.
TEST_F(Selection, APressTakesTheLivePreviewAwayAndGoesOn)
{
    QLabel preview;
    canvas.setLivePreviewView(&preview);
    canvas.showLivePreview({});
    settle();
    click({230, 130});
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(host.selection, Indexes{1});
    EXPECT_EQ(operation(), MouseDragOperation::none);
}

// Qt stacks later children above earlier ones, so the order of construction matters here. The
// backdrop lies below the canvas and the hidden widget does not count, which leaves the panel, and
// only within its own 50 by 50 area.
TEST(CanvasSiblings, OnlyThoseShownAboveTheCanvasCoverIt)
{
    QWidget window;
    QWidget backdrop(&window);
    EaselViewController canvas(&window);
    QWidget hidden(&window);
    QWidget panel(&window);
    for (QWidget *widget : std::initializer_list<QWidget *>{&backdrop, &canvas, &hidden})
        widget->setGeometry(0, 0, 400, 300);
    panel.setGeometry(100, 100, 50, 50);
    hidden.hide();
    window.show();
    EXPECT_EQ(canvas.firstSiblingContaining({120, 120}), &panel);
    EXPECT_EQ(canvas.firstSiblingContaining({50, 120}), nullptr);
}

} // namespace
} // namespace qz::test
