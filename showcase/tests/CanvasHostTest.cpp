/*
 * Drives the canvas in a real window with keys, clicks and drags, then checks the elements, the
 * selection and the undo history. The main concern is that a gesture becomes one undo step, and
 * that undo and redo give back the exact state on either side. Tests compare with the slide's
 * elements as they were at the start, and most coordinates are canvas points. A second fixture
 * swaps the sample slide for two known elements to check the scale editor.
 */
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/text/QZSlideElement.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/text/TextView.h>
#include <showcase/CanvasActions.h>
#include <showcase/ElementStyles.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace qz::test {
namespace {

using showcase::SlideElements;

class CanvasHostTest : public WindowFixture
{
protected:
    // Goes through the keyboard shortcut, so a test also covers how the window routes the key
    // while a gesture or text editing is under way.
    void undo() { press(QKeySequence::Undo); }
    void redo() { press(QKeySequence("Ctrl+Shift+Z")); }
    /// Undo gives @p element's text back as it was before, and redo as it was after, runs and all.
    void expectUndoAndRedo(const showcase::SlideElementPtr &element, const AttributedText &before,
                           const AttributedText &after)
    {
        // One undo has to cover the whole change. Text and runs are compared apart, so a failure
        // tells which of them differs.
        undo();
        EXPECT_EQ(element->text()->textStorage().string(), before.string());
        EXPECT_EQ(element->text()->textStorage().runs(), before.runs());
        redo();
        EXPECT_EQ(element->text()->textStorage().string(), after.string());
        EXPECT_EQ(element->text()->textStorage().runs(), after.runs());
    }

    // Taken as the test is built, after the base fixture and before any gesture. Elements are held
    // by pointer, so comparing with this list asks for the same objects in the same order, not
    // merely equal ones.
    const SlideElements sample = elements();
    /// A view point is about two canvas points, and a drag may snap.
    static constexpr double reach = 14;
};

TEST_F(CanvasHostTest, DrawsAShapeAsOneStepAndReturnsToSelecting)
{
    press(Qt::Key_S);
    drag({200, 700}, {400, 800});
    ASSERT_EQ(elements().size(), sample.size() + 1);
    const auto shape = elements().first();
    // The drag spans 200 × 100 points from (200, 700), but each edge may be off by the reach,
    // since either end can snap.
    EXPECT_TRUE(isNear(shape->bounds(), {200, 700, 200, 100}, reach));
    EXPECT_EQ(host.selection(), SlideElements{shape});
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_EQ(undoTitle(), "Undo Add Shape");

    undo();
    EXPECT_EQ(elements(), sample);
    EXPECT_TRUE(host.selectedIndexes().isEmpty());
    // An empty history after a single undo proves that drawing left no second step behind, such as
    // one for the selection or the tool.
    EXPECT_FALSE(slide.undoManager()->canUndo());
    redo();
    // Redo must bring back the very same object, or later references to it would point at a shape
    // outside the slide.
    EXPECT_EQ(elements().first(), shape);
}

/// A star whose stored inner radius lies beyond reach keeps the points that it was read with. A change of its number
/// of points in the popover and a drag of its handle, undone, give back the message that was read; redone, the
/// message that they made.
TEST_F(CanvasHostTest, UndoingAChangeOfPointsAndAHandleDragGivesBackTheStarThatWasRead)
{
    // The radius is written into the message, so that the star is read with a number that no drag
    // of its handle would give.
    wire::Graphics_Element message = showcase::makeShape(QZShapeType::star, {300, 500, 200, 180})->protoData();
    message.mutable_path()->mutable_shape()->mutable_star()->set_inner_radius(1e308);
    const auto star = showcase::SlideElementPtr(QZSlideElement::fromProtoData(message));
    slide.reset({.elements = {star}});
    settle();
    const std::string read = star->protoData().SerializeAsString();

    click(star->bounds().center());
    ASSERT_EQ(host.selection(), SlideElements{star});
    canvas.updatePopover();
    settle();
    const QList<QSlider *> sliders = canvas.findChildren<QSlider *>();
    ASSERT_EQ(sliders.size(), 1);
    QSlider *slider = sliders.first();
    ASSERT_TRUE(slider->isVisible());
    // The press and release around the new value imitate a user's drag of the slider, which has to
    // end as one named step.
    slider->setSliderDown(true);
    slider->setValue(slider->value() + 1);
    slider->setSliderDown(false);
    settle();
    ASSERT_EQ(undoTitle(), "Undo Set Number Of Sides");

    // The handle is looked up only now, because the change in the number of points may have moved
    // it.
    const QPointF handle = star->controlPoints().front().point();
    drag(handle, handle + QPointF(12, 9));
    ASSERT_EQ(undoTitle(), "Undo Change Shape");
    const std::string edited = star->protoData().SerializeAsString();
    ASSERT_NE(edited, read);

    // Two undos match the two steps above. The second round shows that undoing and redoing does
    // not wear the message down.
    for (int round = 0; round < 2; ++round) {
        undo();
        undo();
        // Comparing inside EXPECT_TRUE keeps the serialized bytes out of the failure message.
        EXPECT_TRUE(star->protoData().SerializeAsString() == read) << "undo " << round;
        EXPECT_FALSE(slide.undoManager()->canUndo());
        redo();
        redo();
        EXPECT_TRUE(star->protoData().SerializeAsString() == edited) << "redo " << round;
    }
}

TEST_F(CanvasHostTest, PenPathClosesOnItsFirstPointAndSurvivesUndoAndRedo)
{
    press(Qt::Key_P);
    // The fourth click lands on the first point and closes the path instead of adding to it, which
    // is why three points remain at the end.
    for (const QPointF point : {QPointF(200, 700), {400, 700}, {300, 800}, {200, 700}})
        click(point);
    const auto path = elements().first();
    EXPECT_TRUE(isNear(path->bounds(), {200, 700, 200, 100}, 3));
    EXPECT_TRUE(path->isClosed());
    EXPECT_EQ(path->fill()->type(), QZGraphicFillType::color);
    EXPECT_EQ(host.selection(), SlideElements{path});

    undo();
    EXPECT_EQ(elements(), sample);
    // The redo title shows that all the clicks were folded into a single step.
    EXPECT_EQ(slide.undoManager()->redoActionName(), "Add Path");
    redo();
    EXPECT_EQ(elements().first(), path);
    EXPECT_EQ(path->path()->pathPoints().size(), 3);
}

TEST_F(CanvasHostTest, ChoosingThePenAgainKeepsThePathBeingDrawn)
{
    // Finds the button by its text, as the toolbars give no direct access. The cast at the end
    // gives both returns the same type, which a lambda without a declared return type needs.
    const auto penButton = [&] {
        for (auto *bar : window.findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->iconText() == "Pen")
                    return bar->widgetForAction(action);
            }
        }
        return static_cast<QWidget *>(nullptr);
    };
    ASSERT_TRUE(penButton());
    // The key and the toolbar button reach the tool by different routes, so both are tried; the
    // trace prints 0 for the key and 1 for the button.
    const std::function<void()> choices[] = {
        [&] { press(Qt::Key_P); },
        [&] {
            QTest::mouseClick(penButton(), Qt::LeftButton);
            settle();
        },
    };
    for (const auto &choosePen : choices) {
        SCOPED_TRACE(&choosePen - choices);
        choosePen();
        click({200, 700});
        click({400, 700});
        const auto path = elements().first();
        ASSERT_TRUE(canvas.editingElement() == path);

        choosePen();
        EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Pen);
        EXPECT_TRUE(canvas.editingElement() == path);
        // The step must not exist until Return finishes the path. Its presence here would mean
        // that choosing the pen again had ended the drawing.
        EXPECT_NE(undoTitle(), "Undo Add Path");
        click({300, 800});
        EXPECT_EQ(path->path()->pathPoints().size(), 3);
        press(Qt::Key_Return);
        EXPECT_EQ(undoTitle(), "Undo Add Path");
        // Clears the slide for the next round. The check of canUndo() ends the loop if the sample
        // cannot be reached, and the assertion below then fails.
        while (elements() != sample && slide.undoManager()->canUndo())
            undo();
        ASSERT_EQ(elements(), sample);
    }
}

// A path of one point leaves nothing to keep. Undo after Escape must not bring it back from some
// step left in the history.
TEST_F(CanvasHostTest, PenPathGivenUpAtItsFirstPointNeverComesBack)
{
    press(Qt::Key_P);
    click({200, 700});
    press(Qt::Key_Escape);
    EXPECT_EQ(elements(), sample);
    undo();
    EXPECT_EQ(elements(), sample);
}

TEST_F(CanvasHostTest, CtrlZOnAFreshHistoryEndsARotationAndTakesItBack)
{
    const auto star = element("star");
    click(star->bounds().center());
    // The history has to be empty here: the undo action is then enabled during the drag only
    // because of the rotation that is still going on.
    ASSERT_FALSE(slide.undoManager()->canUndo());
    const QRectF frame = star->bounds();
    // Dragging the middle of the right edge with Ctrl held turns the element instead of resizing
    // it.
    const QPointF handle(frame.right(), frame.center().y());
    mouseDown(handle, Qt::ControlModifier);
    mouseMove(handle + QPointF(0, 30), Qt::ControlModifier);
    mouseMove(handle + QPointF(0, 60), Qt::ControlModifier);
    const double turned = star->rotation();
    ASSERT_NE(turned, 0);
    EXPECT_TRUE(host.actions().undoAction()->isEnabled());

    undo();
    EXPECT_EQ(star->rotation(), 0);
    // The mouse button is still down after the undo. The rest of the drag must neither turn the
    // star again nor move it.
    mouseMove(handle + QPointF(0, 90), Qt::ControlModifier);
    mouseUp(handle + QPointF(0, 90), Qt::ControlModifier);
    EXPECT_EQ(star->rotation(), 0);
    EXPECT_TRUE(isNear(star->bounds(), frame));
    // Redo restores the angle at the moment of the undo, not the one that the later mouse moves
    // would have given.
    redo();
    EXPECT_EQ(star->rotation(), turned);
}

TEST_F(CanvasHostTest, CtrlZInMidPenPressTakesBackThePoint)
{
    press(Qt::Key_P);
    click({200, 700});
    const auto path = elements().first();
    mouseDown({400, 700});
    mouseMove({430, 720});
    mouseMove({460, 740});
    ASSERT_TRUE(canvas.isDraggingPenTool());
    // The second point exists from the press on, before the button is released; the moves only
    // pull out its handle.
    ASSERT_EQ(path->path()->pathPoints().size(), 2);
    EXPECT_TRUE(host.actions().undoAction()->isEnabled());

    undo();
    EXPECT_FALSE(canvas.isDraggingPenTool());
    EXPECT_EQ(path->path()->pathPoints().size(), 1);
    // The drag was ended by the undo, so its remaining moves and the release must not add the
    // point again. The path itself stays open for editing.
    mouseMove({490, 760});
    mouseUp({490, 760});
    EXPECT_EQ(path->path()->pathPoints().size(), 1);
    EXPECT_EQ(canvas.editingElement(), path);
    redo();
    ASSERT_EQ(path->path()->pathPoints().size(), 2);
    // Both points lie at y = 700, so a straight line between them would have almost no height.
    // More than 3 can only come from the curve.
    EXPECT_GT(path->bounds().height(), 3) << "the handle's pull comes back with its point";
}

TEST_F(CanvasHostTest, TypingIsOneStepApartFromTheDragThatEndsIt)
{
    const auto hint = element("Hint");
    const AttributedText before = hint->text()->textStorage();
    const QRectF frame = hint->bounds();
    doubleClick(frame.center());
    // These letters are also the tools' shortcuts.
    type("stop");
    // The box fits its height to the text, so the short word makes it shrink. Undo has to restore
    // this frame along with the text.
    EXPECT_LT(hint->bounds().height(), frame.height());
    drag(centerOf("rhombus"), centerOf("rhombus") - QPointF(0, 80));

    // The first undo takes back only the drag of the rhombus and leaves the typed word; the second
    // takes back all four letters.
    undo();
    EXPECT_EQ(hint->text()->textStorage(), AttributedText("stop", before.attributesAt(0)));
    EXPECT_EQ(undoTitle(), "Undo Typing");
    undo();
    EXPECT_EQ(hint->text()->textStorage(), before);
    EXPECT_TRUE(isNear(hint->bounds(), frame));
    EXPECT_EQ(elements(), sample);

    // Opening the editor and leaving it without typing must record nothing, yet keep the box
    // selected.
    doubleClick(frame.center());
    press(Qt::Key_Escape);
    EXPECT_FALSE(canvas.textEditingElement());
    EXPECT_EQ(host.selection(), SlideElements{hint});
    EXPECT_FALSE(slide.undoManager()->canUndo());
}

TEST_F(CanvasHostTest, EachEditOfALongTextLandsInTheElementAsALayoutAfreshWouldHaveIt)
{
    const auto hint = element("Hint");
    QString paragraphs;
    for (int i = 0; i < 14; ++i)
        paragraphs += QStringLiteral("Paragraph %1 of a few words that wrap over lines.\n").arg(i);
    {
        // The long text is set without a step, so the single undo at the end leads back to it and
        // not to the sample's hint.
        const UndoDisabler disabler(slide.undoManager());
        slide.setText(hint, AttributedText(paragraphs, hint->text()->textAttributes()));
    }
    const AttributedText original = hint->text()->textStorage();
    // The box has grown past the window's bottom.
    doubleClick({hint->bounds().center().x(), hint->bounds().top() + 20});
    ASSERT_EQ(canvas.textEditingElement(), hint);
    TextView *editor = canvas.fieldEditor();
    // The cases build on one another, and each position counts in the text left by the case
    // before: the letter typed at 200 is the one that Backspace removes at 201.
    const struct
    {
        const char *edit;
        TextRange selection;
        QKeySequence keys;
    } cases[] = {
        {"a letter typed in the middle", {200, 0}, QKeySequence("x")},
        {"a letter deleted", {201, 0}, QKeySequence(Qt::Key_Backspace)},
        {"a selection typed over", {260, 90}, QKeySequence("y")},
        {"a paragraph broken", {400, 0}, QKeySequence(Qt::Key_Return)},
        {"a paragraph break deleted", {401, 0}, QKeySequence(Qt::Key_Backspace)},
        {"a letter typed at the start", {0, 0}, QKeySequence("z")},
        {"a letter typed at the end", {original.length() + 1, 0}, QKeySequence("w")},
    };
    for (const auto &[edit, selection, keys] : cases) {
        editor->setSelectedRange(selection);
        press(keys);
        const AttributedText &stored = hint->text()->textStorage();
        EXPECT_EQ(stored.string(), editor->text().string()) << edit;
        EXPECT_EQ(stored.runs(), editor->text().runs()) << edit;
        // The copy is laid out from scratch and serves as the measure. If an edit had updated only
        // part of the layout wrongly, the bounds would differ.
        const auto fresh = hint->text()->copy();
        fresh->usedRect(std::nullopt, true, false);
        EXPECT_EQ(fresh->bounds(), hint->text()->bounds()) << edit;
    }
    const AttributedText typed = hint->text()->textStorage();
    // The x and the line break are deleted again, so y, z and w remain: three letters more, and
    // the 90 selected ones fewer.
    EXPECT_EQ(typed.length(), original.length() + 3 - 90);

    press(Qt::Key_Escape);
    expectUndoAndRedo(hint, original, typed);
}

TEST_F(CanvasHostTest, EditsOfALongParagraphHereAndThereLeaveTheElementAsTheTextSetAfreshDoes)
{
    const auto hint = element("Hint");
    QString words;
    // Repeats short phrases until one paragraph holds at least 40,000 characters, long enough that
    // an edit in the middle has plenty of layout on both sides.
    for (int i = 0; words.size() < 40000; ++i)
        words += QStringLiteral("word%1 and more, ").arg(i % 89);
    {
        const UndoDisabler disabler(slide.undoManager());
        slide.setText(hint, AttributedText(words + "\nAfter.", hint->text()->textAttributes()));
    }
    const AttributedText original = hint->text()->textStorage();
    doubleClick({hint->bounds().center().x(), hint->bounds().top() + 20});
    ASSERT_EQ(canvas.textEditingElement(), hint);
    TextView *editor = canvas.fieldEditor();
    // The line break in the pasted text splits the long paragraph in the middle of the edits.
    QGuiApplication::clipboard()->setText("pasted\nlines");
    // Near one another, and then far from the edits before them.
    const struct
    {
        TextRange selection;
        QKeySequence keys;
    } edits[] = {
        {{20000, 0}, QKeySequence("x")},
        {{20001, 0}, QKeySequence("y")},
        {{19990, 4}, QKeySequence(Qt::Key_Backspace)},
        {{19995, 0}, QKeySequence(Qt::Key_Return)},
        {{19996, 0}, QKeySequence(QKeySequence::Paste)},
        {{100, 0}, QKeySequence("z")},
        {{30000, 20}, QKeySequence("w")},
        {{30001, 0}, QKeySequence(Qt::Key_Delete)},
        {{original.length() + 10, 0}, QKeySequence("e")},
    };
    for (const auto &[selection, keys] : edits) {
        SCOPED_TRACE(testing::Message() << selection.location << ' ' << keys.toString().toStdString());
        editor->setSelectedRange(selection);
        press(keys);
        const AttributedText &stored = hint->text()->textStorage();
        EXPECT_EQ(stored.string(), editor->text().string());
        EXPECT_EQ(stored.runs(), editor->text().runs());
        const auto fresh = hint->text()->copy();
        const QRectF used = fresh->usedRect(std::nullopt, true, false);
        EXPECT_EQ(fresh->bounds(), hint->text()->bounds());
        // The box itself must follow too, not only its text: its height has to equal what the
        // fresh layout uses.
        EXPECT_EQ(hint->bounds().height(), used.height());
    }
    const AttributedText typed = hint->text()->textStorage();

    // Its layout, once the editing ends, draws as one made afresh.
    press(Qt::Key_Escape);
    // The copy gets the final text in one go and is laid out whole, so it carries no trace of the
    // single edits.
    const auto afresh = std::dynamic_pointer_cast<QZSlideElement>(hint->copy());
    afresh->text()->setTextStorage(typed);
    afresh->text()->usedRect(std::nullopt, true);
    EXPECT_EQ(afresh->bounds(), hint->bounds());
    const auto drawn = [&](QZSlideElement &element) {
        QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Both drawings use the hint's position, so a difference in place shows up as well. The
        // picture begins at the middle of the box's height.
        painter.translate(-hint->bounds().left(), -hint->bounds().center().y());
        DrawingContext context(painter);
        element.draw(context, true, {});
        return image;
    };
    EXPECT_EQ(drawn(*hint), drawn(*afresh));

    EXPECT_EQ(undoTitle(), "Undo Typing");
    expectUndoAndRedo(hint, original, typed);
}

TEST_F(CanvasHostTest, EditedTextIsDrawnByTheEditorAlone)
{
    const auto hint = element("Hint");
    // Counts the distinct colors in the box on screen. Plain fill gives very few, while the
    // smoothed edges of glyphs add many. The margin of 4 pixels keeps the border out of the count.
    const auto colours = [&] {
        const QRectF frame = hint->bounds();
        const QPoint topLeft = canvas.scrollView()->mapFromDocument(frame.topLeft()).toPoint();
        const QPoint bottomRight = canvas.scrollView()->mapFromDocument(frame.bottomRight()).toPoint();
        const QImage shot = canvas.canvasView()->grab(QRect(topLeft, bottomRight).adjusted(4, 4, -4, -4)).toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                seen.insert(shot.pixel(x, y));
        return seen.size();
    };
    const qsizetype withGlyphs = colours();
    doubleClick(hint->bounds().center());
    ASSERT_EQ(canvas.textEditingElement(), hint);
    EXPECT_GT(colours(), 2) << "the editor draws the glyphs";
    // With the editor hidden, only the canvas's own drawing remains. Glyphs here would mean that
    // the text is painted twice during editing.
    canvas.fieldEditor()->hide();
    EXPECT_LE(colours(), 2) << "under the editor the box has none";
    // Guards the measure itself: before editing, the same count did find the glyphs.
    EXPECT_GT(withGlyphs, 2);
}

TEST_F(CanvasHostTest, AGrabOfAnEmptyRectangleOfTheCanvasGivesNothing)
{
    // Qt still sends the paint event, with a painter that cannot begin.
    for (const QRect &nothing : {QRect(10, 10, 64, 0), QRect(10, 10, 0, 64)}) {
        // Both messages are announced before the grab that causes them, once for each rectangle.
        test::expectWarning("QWidget::paintEngine: Should no longer be called");
        test::expectWarning("Paint device returned engine == 0");
        EXPECT_TRUE(canvas.canvasView()->grab(nothing).isNull());
    }
}

TEST_F(CanvasHostTest, AKeystrokeInPlaceRepaintsOnlyAroundTheText)
{
    struct PaintedRegion : QObject
    {
        // Returning false lets the view paint as usual; the filter only gathers the regions.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
        QRegion region;
    } painted;
    const auto hint = element("Hint");
    const auto inView = [&](const QRectF &frame) {
        // Turns a frame in document points into whole pixels of the view, rounded outwards so that
        // no edge is lost.
        const QPointF topLeft = canvas.scrollView()->mapFromDocument(frame.topLeft());
        return QRectF(topLeft, canvas.scrollView()->mapFromDocument(frame.bottomRight())).toAlignedRect();
    };
    doubleClick(hint->bounds().center());
    ASSERT_EQ(canvas.textEditingElement(), hint);
    QWidget *view = canvas.canvasView();
    const QRect before = inView(hint->bounds());
    // Installed only after the editor has opened, as opening it may repaint much more than a
    // keystroke does.
    view->installEventFilter(&painted);

    type("x");
    view->removeEventFilter(&painted);
    EXPECT_TRUE(painted.region.intersects(before)) << "the keystroke repaints the text";
    // The rectangles of a QRegion do not overlap, so their areas can simply be added: two of 10 ×
    // 5 make 100.
    const auto area = [](const QRegion &region) {
        qint64 sum = 0;
        for (const QRect &rect : region)
            sum += qint64(rect.width()) * rect.height();
        return sum;
    };
    EXPECT_LT(area(painted.region), area(view->rect()) / 4);
}

TEST_F(CanvasHostTest, TextMenuPastesInTheStyleOfTheBox)
{
    auto *formatted = new QMimeData;
    // The clipboard offers both plain and underlined text. The result must carry the box's own
    // attributes, without the underline.
    formatted->setText("Pasted");
    formatted->setHtml("<u>Pasted</u>");
    QGuiApplication::clipboard()->setMimeData(formatted);
    const auto hint = element("Hint");
    const TextAttributes style = hint->text()->textStorage().attributesAt(0);

    doubleClick(centerOf("Hint"));
    choose(centerOf("Hint"), "Paste");
    // The whole text equals the pasted word, so the paste also replaced what the box held before.
    EXPECT_EQ(hint->text()->textStorage(), AttributedText("Pasted", style));
    EXPECT_EQ(canvas.textEditingElement(), hint);
}

TEST_F(CanvasHostTest, TappingAltLeavesTheFocusOnTheCanvas)
{
    const QWidget *focused = window.focusWidget();
    // The key goes to the window rather than to the canvas, so it takes the way that a real key
    // press takes and could move the focus.
    QTest::keyClick(window.windowHandle(), Qt::Key_Alt);
    EXPECT_EQ(window.focusWidget(), focused);
}

TEST_F(CanvasHostTest, ViewComesBackWherePanningLeftIt)
{
    press(QKeySequence("Ctrl+1"));
    drag({860, 700}, {760, 600}, Qt::ControlModifier);
    const QRectF visible = canvas.visibleArea();
    // Closing comes before the second window is made, so that the view is already stored when the
    // new one reads it.
    ASSERT_TRUE(window.close());

    showcase::MainWindow next;
    // The visible area depends on the window's size, so both windows need the same one for the
    // comparison to hold.
    showAtOneSize(next);
    EXPECT_TRUE(isNear(next.canvasHost().canvas().visibleArea(), visible));
}

TEST_F(CanvasHostTest, ScaleEditorMovesThePictureAndLeavesItsTargetSelected)
{
    const auto picture = element("Picture");
    const QRectF frame = picture->bounds();
    doubleClick(frame.center());
    ASSERT_TRUE(canvas.customScaleEditor());
    const QRectF source = picture->sourceBounds();
    drag(frame.center(), frame.center() + QPointF(0, 90));
    // The picture moves within its frame: the source follows the drag by 90 points, while the
    // bounds stay exactly as they were.
    EXPECT_NEAR(picture->sourceBounds().y(), source.y() + 90, reach);
    EXPECT_EQ(picture->bounds(), frame);

    press(Qt::Key_Escape);
    // The count shows that the editor has left nothing of its own on the canvas.
    EXPECT_EQ(canvas.canvasElements().size(), sample.size());
    EXPECT_EQ(host.selection(), SlideElements{picture});
    undo();
    EXPECT_TRUE(isNear(picture->sourceBounds(), source));
}

/// A slide of two elements: in front a 200 × 150 frame at (300, 300) that holds a 400 × 250 picture scaled to fill it,
/// whose media has no rectangle of its own yet, and behind it a plain square.
class ScaleEditorSessionTest : public CanvasHostTest
{
protected:
    ScaleEditorSessionTest()
    {
        framed->setName("Framed");
        square->setName("Square");
        QImage image(400, 250, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = folder.filePath("picture.png");
        // The file has to be on disk before the fill is made from its URL.
        EXPECT_TRUE(image.save(file));
        const auto media = QZMediaFill::mediaFill(QUrl::fromLocalFile(file));
        media->imageProperties()->setScaleBehavior(QZScaleBehavior::scaleToFill);
        framed->fill()->setType(QZGraphicFillType::media);
        framed->fill()->mediaData()->setMediaFill(media);
        // Replaces the sample slide, so the inherited list of sample elements does not describe
        // this one.
        slide.reset({.elements = {framed, square}});
        settle();
    }

    /// Every element's message, in order.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> all;
        for (const showcase::SlideElementPtr &each : slide.elements())
            all.push_back(each->protoData().SerializeAsString());
        return all;
    }

    QRectF customBounds() const { return framed->fill()->imageProperties()->customImageBounds(); }

    QTemporaryDir folder;
    const showcase::SlideElementPtr framed = showcase::makeShape(QZShapeType::rectangle, {300, 300, 200, 150});
    const showcase::SlideElementPtr square = showcase::makeShape(QZShapeType::rectangle, {900, 300, 100, 100});
};

TEST_F(ScaleEditorSessionTest, OpeningAndClosingTheEditorChangesNothing)
{
    // Drawing the picture has stored where it lies, which is its own and no edit.
    EXPECT_EQ(customBounds(), QRectF(280, 300, 240, 150));
    const std::vector<std::string> before = messages();
    // The second round catches a change that would only appear once the editor had been open
    // before.
    for (int round = 0; round < 2; ++round) {
        doubleClick(framed->bounds().center());
        ASSERT_TRUE(canvas.customScaleEditor());
        press(Qt::Key_Escape);
        ASSERT_FALSE(canvas.customScaleEditor());
        EXPECT_TRUE(messages() == before) << round;
        EXPECT_FALSE(slide.undoManager()->canUndo());
    }
}

TEST_F(ScaleEditorSessionTest, UndoingEveryStepAfterASessionReturnsToTheFirstMessages)
{
    const std::vector<std::string> first = messages();
    // One round moves an element that the editor does not touch, the other moves the very frame
    // that it edits.
    for (const auto &moved : {square, framed}) {
        SCOPED_TRACE(moved->name().toStdString());
        const QPointF start =
            moved == framed ? framed->bounds().topLeft() + QPointF(10, 10) : square->bounds().center();
        drag(start, start + QPointF(60, 40));
        ASSERT_NE(messages(), first);
        doubleClick(framed->bounds().center());
        ASSERT_TRUE(canvas.customScaleEditor());
        // The undo reaches past the opening of the editor and takes back the move made before it.
        // The session has to go on with the picture's place as it is after that, so the rectangle
        // is read again.
        undo();
        const QRectF media = customBounds();
        drag(framed->bounds().center(), framed->bounds().center() + QPointF(30, 20));
        EXPECT_NEAR(customBounds().x(), media.x() + 30, reach);
        press(Qt::Key_Escape);
        ASSERT_FALSE(canvas.customScaleEditor());
        // Unwinds the whole history, whatever number of steps the session left, and then expects
        // the messages from before the first drag.
        while (slide.undoManager()->canUndo())
            undo();
        EXPECT_TRUE(messages() == first);
        EXPECT_EQ(customBounds(), QRectF(280, 300, 240, 150));
    }
}

TEST_F(CanvasHostTest, UndoingAnElementAwayEndsItsEditing)
{
    click(centerOf("Picture"));
    // The duplicate is what gets edited, so that undoing its creation removes the element from
    // under the open scale editor.
    press(QKeySequence("Ctrl+D"));
    doubleClick(centerOf("Picture"));
    ASSERT_TRUE(canvas.customScaleEditor());
    while (elements() != sample && slide.undoManager()->canUndo())
        undo();
    EXPECT_FALSE(canvas.customScaleEditor());
    EXPECT_EQ(canvas.canvasElements().size(), sample.size());

    click(centerOf("star"));
    // Turns the star into a freely editable path. Undo makes it a star again, and the path editing
    // has to end with the path it worked on.
    press(QKeySequence("Ctrl+E"));
    ASSERT_TRUE(canvas.isEditingPathMode());
    undo();
    EXPECT_EQ(element("star")->path()->shapeType(), QZShapeType::star);
    EXPECT_FALSE(canvas.isEditingPathMode());
}

TEST_F(CanvasHostTest, AltDragDuplicatesAndTheSelectionFollowsItsElements)
{
    const auto original = element("rhombus");
    const QRectF frame = original->bounds();
    drag(frame.center(), frame.center() - QPointF(0, 120), Qt::AltModifier);
    ASSERT_EQ(elements().size(), sample.size() + 1);
    // The original stays where it was and the copy moves, as the first element of the list shows.
    EXPECT_EQ(original->bounds(), frame);
    EXPECT_NEAR(elements().first()->bounds().y(), frame.y() - 120, reach);
    EXPECT_EQ(undoTitle(), "Undo Duplicate");

    // The copy comes first in the list, so undoing it shifts the index of each element behind it.
    // The selection must stay with the original and not with its old number.
    click(frame.center());
    undo();
    EXPECT_EQ(host.selection(), SlideElements{original});
    press(Qt::Key_Delete);
    EXPECT_TRUE(host.selectedIndexes().isEmpty());
    undo();
    EXPECT_EQ(elements(), sample);
}

TEST_F(CanvasHostTest, ClipboardCarriesTextAndAcceptsPlainElements)
{
    // Listed in the slide's order, not in the order of the clicks, so that the pasted elements can
    // be compared by index below.
    const SlideElements cut{element("Title"), element("star")};
    click(centerOf("star"));
    click(centerOf("Title"), Qt::ShiftModifier);
    press(QKeySequence::Cut);
    EXPECT_EQ(elements().size(), sample.size() - 2);
    press(QKeySequence::Paste);
    ASSERT_EQ(host.selection(), elements().first(2));
    for (int i = 0; i < cut.size(); ++i) {
        // Pasted elements are new ones: their UUIDs differ, while place and text match what was
        // cut.
        EXPECT_NE(elements()[i]->uuid(), cut[i]->uuid());
        EXPECT_TRUE(isNear(elements()[i]->bounds(), cut[i]->bounds()));
        EXPECT_EQ(elements()[i]->text()->textStorage(), cut[i]->text()->textStorage());
    }

    // This data comes from a single element rather than from the canvas's own copy command. The
    // clipboard takes ownership, hence the release().
    QGuiApplication::clipboard()->setMimeData(element("Video")->mimeData().release());
    press(QKeySequence::Paste);
    EXPECT_EQ(elements().first()->name(), "Video");

    auto damaged = element("Video")->mimeData();
    // Bytes that are no valid message must leave the slide as it is. The count stays at two cut,
    // two pasted and one video: the sample's plus one.
    damaged->setData(QZSlideElement::pasteboardType(), "\xff\xff");
    QGuiApplication::clipboard()->setMimeData(damaged.release());
    press(QKeySequence::Paste);
    EXPECT_EQ(elements().size(), sample.size() + 1);
}

TEST_F(CanvasHostTest, ContextMenusActOnWhatWasClicked)
{
    choose(centerOf("ellipse"), "Lock");
    // A locked element withstands the Delete key, and no step is recorded for the attempt, so the
    // next undo takes back the lock.
    press(Qt::Key_Delete);
    EXPECT_EQ(elements(), sample);
    undo();
    EXPECT_FALSE(element("ellipse")->locked());

    doubleClick(centerOf("Picture"));
    // The picture is still open in the scale editor when the menu is opened elsewhere. Delete has
    // to remove the ellipse under the pointer and spare the picture.
    choose(centerOf("ellipse"), "Delete");
    EXPECT_EQ(elements().size(), sample.size() - 1);
    EXPECT_NO_THROW(element("Picture"));

    pullGuideline(780);
    const EaselRulerGuidelineList guides = slide.guides();
    ASSERT_EQ(guides.size(), 1);
    choose({400, 780}, "Delete Guideline");
    EXPECT_TRUE(slide.guides().isEmpty());
    // Pulling out the guideline and deleting it are two steps: the first undo brings it back and
    // the second removes its creation. Redo then restores it at the same place.
    undo();
    EXPECT_EQ(slide.guides(), guides);
    undo();
    EXPECT_TRUE(slide.guides().isEmpty());
    redo();
    EXPECT_EQ(slide.guides(), guides);
}

} // namespace
} // namespace qz::test
