/*
 * Tests the small panels that float around a canvas: the popover that edits an element's
 * parameters, the read-out beside the pointer, the pen tool's hint and the guides panel. The
 * popover tests share a fixture that puts a polygon and a star on a canvas and selects the
 * polygon; they drive sliders and fields, then read the result from the elements and from the
 * host's undo history. Order matters there, because a drag stays open until its slider is let go
 * or the selection moves on. The read-out tests compare geometry or whole pictures, mostly against
 * a second way of drawing the same text.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasParameterEditing.h>
#include <easel/chrome/EaselGuidelinesViewController.h>
#include <easel/chrome/EaselMouseDragWindowController.h>
#include <easel/chrome/EaselPenToolViewController.h>
#include <easel/tests/support/CanvasFixture.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/controls/Field.h>
#include <platform/controls/Popover.h>
#include <platform/controls/Theme.h>
#include <platform/tests/DevicePixels.h>

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTest>

namespace qz::test {
namespace {

/// Takes no value above its ceiling, as a model takes none that it could not store.
class LimitedElement : public TestElement
{
public:
    // A value above the ceiling is dropped here, so the stored parameter keeps its old value. The
    // caller gets no error and can notice the refusal only by reading the parameter again.
    void popoverParameterChanged(const EaselElementParameter &parameter) override
    {
        if (parameter.value <= ceiling)
            TestElement::popoverParameterChanged(parameter);
    }

    // Public so that a test can lower it midway: at 4, even an undo back to 5 is refused.
    int ceiling = 12;
};

class ParameterPopoverTest : public CanvasFixture
{
protected:
    // The member initialisers below run before this body, so both elements are already on the
    // canvas when they get their parameters and when the selection names the polygon by its index.
    ParameterPopoverTest()
    {
        // The three numbers are the value, the least and the greatest: the polygon starts with 5
        // sides and may have 3 to 12.
        polygon->parameters = {{"sides", "Sides", 5, 3, 12}};
        star->parameters = {{"points", "Points", 20, 3, 30}, {"depth", "Depth", 1, 1, 9}};
        select({0});
    }

    Popover *popover() const { return CanvasInternals::parameterEditing(canvas).popover(); }

    // Finds the control anew at each call, so that no caller depends on a pointer from before a
    // change of selection or value. The row counts the controls of this type within the popover:
    // for the star, 0 is its points and 1 its depth. The popover must hold more controls of the
    // type than the row says.
    template<typename Control>
    Control *control(int row = 0) const
    {
        // Pending events come first, so that the search sees the popover in its final state.
        settle();
        return popover()->findChildren<Control *>().at(row);
    }

    // Leaves the slider held down. The caller either ends the drag with setSliderDown(false) or
    // leaves it open on purpose, to see what cuts it short.
    void drag(const QList<int> &values)
    {
        // While it is held, a slider reports each new position as a move by the user, which a
        // plain change of its value would not be.
        control<QSlider>()->setSliderDown(true);
        for (const int value : values)
            control<QSlider>()->setSliderPosition(value);
    }

    // Reads the element itself, not the slider, so it shows what was really stored.
    int sides() const { return polygon->parameters.first().value; }

    // The order of these two declarations fixes the indices used for selecting: 0 is the polygon,
    // 1 the star.
    std::shared_ptr<TestElement> polygon = add({300, 100, 100, 100});
    std::shared_ptr<TestElement> star = add({500, 100, 100, 100});
};

TEST_F(ParameterPopoverTest, ShowsBelowTheOneSelectedElementThatCanBeEdited)
{
    // The polygon covers x 300 to 400 and y 100 to 200, so (350, 200) is the middle of its lower
    // edge. The middle of the popover's top must lie within 2 points of it sideways and 0 to 11
    // points below it, measured in the canvas widget.
    const auto isBelowPolygon = [&] {
        const QPoint offset =
            popover()->pos() + QPoint(popover()->width() / 2, 0) - view()->mapTo(&canvas, inView({350, 200}));
        return popover()->isVisible() && std::abs(offset.x()) <= 2 && offset.y() >= 0 && offset.y() < 12;
    };
    EXPECT_TRUE(isBelowPolygon());
    // Opening the popover must not take the keyboard focus from the canvas.
    EXPECT_TRUE(canvas.isCanvasViewFirstResponderOf(&canvas));
    canvas.setMagnificationFactor(2);
    EXPECT_TRUE(isBelowPolygon());

    select({0, 1});
    EXPECT_FALSE(popover()->isVisible());
    // This third element is given no parameters, so there is nothing to edit even though it is
    // selected alone.
    add({0, 0, 10, 10});
    select({2});
    EXPECT_FALSE(popover()->isVisible());

    select({0});
    polygon->setLocked(true);
    canvas.elementNeedsLockDisplay(polygon);
    EXPECT_FALSE(popover()->isVisible());

    select({1});
    // The star can be edited, so it is the running text editing alone that keeps the popover away
    // here.
    canvas.startTextEditing(star);
    canvas.updatePopover();
    EXPECT_FALSE(popover()->isVisible());
}

TEST_F(ParameterPopoverTest, ClosesForNewBoundsAndOpensAtTheNextUpdate)
{
    // An update without any change leaves the popover open, which shows that the closing below is
    // due to the new bounds.
    canvas.updatePopover();
    EXPECT_TRUE(popover()->isVisible());
    // A shift of a thousandth of a point already counts as new bounds. The first update after it
    // closes the popover and the second opens it again.
    polygon->setBounds(polygon->bounds().translated(0.001, 0));
    canvas.updatePopover();
    EXPECT_FALSE(popover()->isVisible());
    canvas.updatePopover();
    EXPECT_TRUE(popover()->isVisible());
}

TEST_F(ParameterPopoverTest, EachDragIsOneUndoStep)
{
    // The element and the text field follow each position at once, but nothing can be undone until
    // the slider is let go.
    drag({6, 7, 8});
    EXPECT_EQ(sides(), 8);
    EXPECT_EQ(control<Field>()->text(), "8");
    EXPECT_FALSE(host.history.canUndo());
    control<QSlider>()->setSliderDown(false);
    drag({4});
    control<QSlider>()->setSliderDown(false);
    EXPECT_EQ(host.history.undoActionName(), "Set Number Of Sides");

    // The sides went from 5 to 8 in the first drag and from 8 to 4 in the second. The undos
    // therefore give 8 and then 5, without stopping at 6 or 7, and the redo leads back to 8.
    host.history.undo();
    EXPECT_EQ(sides(), 8);
    host.history.undo();
    EXPECT_EQ(sides(), 5);
    EXPECT_EQ(control<QSlider>()->value(), 5);
    EXPECT_FALSE(host.history.canUndo());
    host.history.redo();
    EXPECT_EQ(sides(), 8);
}

TEST_F(ParameterPopoverTest, PressBesideTheKnobIsFinishedOnlyByItsRelease)
{
    QSlider *slider = control<QSlider>();
    // Five points from the right end is far from the knob, which at 5 in a range of 3 to 12 stands
    // less than a quarter of the way along.
    const QPoint beside(slider->width() - 5, slider->height() / 2);
    // A slider may treat these buttons differently, jumping to the pointer for one and moving by a
    // page for the other. With both, the value must change at the press and the undo step must
    // wait for the release.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        QTest::mousePress(slider, button, {}, beside);
        settle();
        EXPECT_GT(sides(), 5);
        EXPECT_FALSE(host.history.canUndo());
        QTest::mouseRelease(slider, button, {}, beside);
        host.history.undo();
        EXPECT_EQ(sides(), 5);
        // The undo changed the value from outside the slider, so the control is looked up again
        // for the next button.
        slider = control<QSlider>();
    }
}

TEST_F(ParameterPopoverTest, TypedValueMovesItsSliderUnlessItIsRefused)
{
    select({1});
    // The depth runs from 1 to 9 in whole numbers: 7 is taken, 10 is too large and 2.5 is not
    // whole.
    for (const char *text : {"7", "10", "2.5"}) {
        Field *depth = control<Field>(1);
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, text);
        QTest::keyClick(depth, Qt::Key_Return);
    }
    EXPECT_EQ(star->parameters.last().value, 7);
    EXPECT_EQ(control<QSlider>(1)->value(), 7);
    EXPECT_TRUE(canvas.isCanvasViewFirstResponderOf(&canvas));
    // A single undo leads from 7 back to 1, so the two refused entries left no steps of their own.
    host.history.undo();
    EXPECT_EQ(star->parameters.last().value, 1);
}

TEST_F(ParameterPopoverTest, ChangeCutShortIsUndoneByItselfAndLeavesTheNextPopoverAlone)
{
    // This drag is never let go: selecting the star is what ends it, and it must still become a
    // complete step for the polygon.
    drag({9});
    select({1});
    drag({25});
    control<QSlider>()->setSliderDown(false);

    host.history.undo();
    EXPECT_EQ(star->parameters.first().value, 20);
    host.history.undo();
    EXPECT_EQ(sides(), 5);
    // The star is still selected, so the slider shows its 20 points although the last undo changed
    // the polygon.
    EXPECT_EQ(control<QSlider>()->value(), 20);
}

TEST_F(ParameterPopoverTest, AValueThatTheElementRefusesLeavesNoStep)
{
    const auto limited = add<LimitedElement>({100, 300, 100, 100});
    limited->parameters = {{"sides", "Sides", 5, 3, 12}};
    select({2});
    // Goes past the slider and the field, whose ranges would hold back values such as 13 and 99,
    // so that the refusal is left to the element.
    const auto report = [&](int value, bool isFinished) {
        CanvasInternals::parameterEditing(canvas).parameterChanged(limited->parameters.first(), value, isFinished);
    };
    const auto sides = [&] { return limited->parameters.first().value; };

    report(13, true);
    EXPECT_EQ(sides(), 5);
    EXPECT_FALSE(host.history.canUndo());

    // The step of a change goes back and forth over what was stored of it.
    for (const auto &[value, isFinished] : {std::pair(7, false), {13, false}, {99, true}})
        report(value, isFinished);
    // Of 7, 13 and 99 only the first was stored. The last report still finishes the change, and
    // its step runs from 5 to 7, not to 99.
    EXPECT_EQ(sides(), 7);
    host.history.undo();
    EXPECT_EQ(sides(), 5);
    EXPECT_FALSE(host.history.canUndo());
    host.history.redo();
    EXPECT_EQ(sides(), 7);

    // An undo that is refused leaves nothing to redo.
    limited->ceiling = 4;
    // The undo would set 5, which is above the ceiling of 4, so the element stays at 7.
    host.history.undo();
    EXPECT_EQ(sides(), 7);
    EXPECT_FALSE(host.history.canRedo());
}

TEST(PanelsTest, ReadOutHugsItsTextBesideThePointer)
{
    EaselMouseDragWindowController readOut;
    const QRect screen = readOut.screen()->geometry();
    // Well inside the screen at any scale.
    const QPoint pointer = screen.center() - QPoint(screen.width() / 4, 0);
    readOut.showText("x: 111.1", pointer);
    const QRect frame = readOut.geometry();
    // The point just under the read-out's lower left corner lies 15 to the right of the pointer
    // and 20 above it.
    EXPECT_EQ(frame.topLeft() + QPoint(0, frame.height()), pointer + QPoint(15, -20));
    // As many digits as before, though of other shapes: each digit takes the room of the widest,
    // so the frame does not tremble while numbers change.
    readOut.showText("x: 808.0", pointer);
    EXPECT_EQ(readOut.geometry(), frame);
    readOut.showText("x", pointer);
    // The window shrinks again for a short text instead of keeping its greatest width.
    EXPECT_LT(readOut.width(), 25);
    EXPECT_TRUE(readOut.isVisible());

    // Scaled, it lies on whole device pixels inside the screen, which may leave a point of it out.
    const int slack = readOut.screen()->devicePixelRatio() == 1 ? 0 : 1;
    // Beside this pointer the read-out would leave the screen at the top and at the right, so it
    // has to be moved back on both axes.
    readOut.showText("x: 111.1", screen.topRight());
    const QRect corner = readOut.geometry();
    EXPECT_TRUE(screen.contains(corner)) << corner.x() << ", " << corner.y();
    EXPECT_LE(corner.top(), screen.top() + slack);
    EXPECT_GE(corner.right(), screen.right() - slack);
}

TEST(PanelsTest, ReadOutShowsANewTextOrFontAsAFreshReadOutDoes)
{
    const auto picture = [](EaselMouseDragView &view) {
        view.resize(view.sizeHint());
        return view.grab().toImage();
    };
    EaselMouseDragView changed;
    changed.setText("x: 111.1");
    // Painting the first text gives the view the chance to keep pieces of it; any that outlived
    // the new text would show in the comparison below.
    picture(changed);
    changed.setText("w: 80.25 pt");
    EaselMouseDragView fresh;
    fresh.setText("w: 80.25 pt");
    EXPECT_EQ(picture(changed), picture(fresh));

    QFont larger = changed.font();
    larger.setPixelSize(20);
    // Here the font changes after the text, while the fresh view gets its font first. Both orders
    // must end in the same size and picture.
    changed.setFont(larger);
    EaselMouseDragView freshInLarger;
    freshInLarger.setFont(larger);
    freshInLarger.setText("w: 80.25 pt");
    EXPECT_EQ(changed.sizeHint(), freshInLarger.sizeHint());
    EXPECT_EQ(picture(changed), picture(freshInLarger));
}

TEST(PanelsTest, ReadOutShowsItsTextAsDrawingItAsTextShowsIt)
{
    // Its plate, and each digit at the room of the widest digit with the runs between them at their own advance, as
    // drawn by text: what the read-out draws of the pieces that it shaped once.
    const auto asText = [](const EaselMouseDragView &view) {
        const double scale = view.devicePixelRatioF();
        QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // A grab of a widget on its own shows it on its window's background.
        image.fill(view.palette().window().color());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey(0.08));
        painter.drawRoundedRect(view.rect(), 3, 3);
        painter.setPen(Qt::white);
        painter.setFont(view.font());
        const QFontMetricsF metrics(view.font());
        double digitWidth = 0;
        for (const QChar digit : QStringLiteral("0123456789"))
            digitWidth = std::max(digitWidth, metrics.horizontalAdvance(digit));
        double x = 5;
        const QString text = view.text();
        // A digit is always a piece of its own, and other characters stay together up to the next
        // digit: "w: 80.25" splits into "w: ", "8", "0", ".", "2" and "5". Drawing a run whole
        // keeps the kerning within it.
        for (qsizetype start = 0; start < text.size();) {
            qsizetype end = start + 1;
            while (!text[start].isDigit() && end < text.size() && !text[end].isDigit())
                ++end;
            const QString piece = text.mid(start, end - start);
            // The baseline uses the ascent in whole points, whereas the steps along x are
            // fractional.
            painter.drawText(QPointF(x, 5 + QFontMetrics(view.font()).ascent()), piece);
            x += text[start].isDigit() ? digitWidth : metrics.horizontalAdvance(piece);
            start = end;
        }
        return image;
    };
    EaselMouseDragView view;
    for (const QString &text : {QStringLiteral("x: 111.1 pt  y: 808.5 pt"), QStringLiteral("w: 80.25 pt"),
                                QStringLiteral("-3.7\u00b0"), QStringLiteral("Wavy AV 17")}) {
        view.setText(text);
        view.resize(view.sizeHint());
        // Images of different formats never compare equal in Qt, so the grab is first brought to
        // the format of the drawn one.
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), asText(view))
            << text.toStdString();
    }
    QFont larger = view.font();
    larger.setPixelSize(17);
    view.setFont(larger);
    view.resize(view.sizeHint());
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), asText(view));
}

// At each step of a drag only the digits that change are repainted, and the window shows what a whole repaint shows.
TEST(PanelsTest, ReadOutWithNewDigitsShowsWhatAWholeRepaintShows)
{
    EaselMouseDragWindowController readOut;
    const QPoint pointer = readOut.screen()->geometry().center();
    // A window system that cannot show a translucent window leaves the pixels at the edge of the plate uncleared, and
    // each repaint darkens those that it covers in part: they are left out, the text lies well inside.
    const auto shown = [&] {
        // Lets the pending repaint reach the window's backing store before it is read.
        settle();
        // A deep copy, because the next repaint paints into the same backing store. The cast
        // requires one that paints into a QImage.
        QImage image = static_cast<QImage *>(readOut.backingStore()->paintDevice())->copy();
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The pen is centred on the outline, so 4 of its 8 points fall inside the window and cover
        // the edge of the plate.
        painter.setPen(QPen(Qt::magenta, 8));
        painter.drawRect(QRectF(QPointF(), readOut.size()));
        return image;
    };
    // The order counts, as each text is painted over the one before: first a single digit changes,
    // then several, then the text gets shorter and longer, then its letters change, and at last
    // nearly all digits.
    for (const char *text : {"x: 111.1 pt  y: 808.5 pt", "x: 111.7 pt  y: 808.5 pt", "x: 118.0 pt  y: 801.9 pt",
                             "x: 118.0 pt  y: 8.19 pt", "x: 118.0 pt  y: 80.19 pt", "w: 118.0 pt  h: 80.19 pt",
                             "w: 111.1 pt  h: 11.11 pt", "w: 888.8 pt  h: 88.88 pt"}) {
        readOut.showText(text, pointer);
        const QImage step = shown();
        // Asks for the whole view to be repainted with the same text, which gives the picture that
        // the partial repaint must match.
        readOut.mouseDragView()->update();
        EXPECT_TRUE(step == shown()) << text;
    }
}

// This also runs at fractional scales, where Qt rounds the read-out's position and its width apart.
TEST(PanelsTest, ReadOutAtTheEdgeOfTheScreenStaysOnItsPixels)
{
    EaselMouseDragWindowController readOut;
    const QRect screen = readOut.screen()->geometry();
    const double scale = readOut.screen()->devicePixelRatio();
    const QRect pixels = areaOnDevice(screen, scale);
    // A pointer on the screen's last column of pixels may lie past the middle of its last point, and Qt may round it
    // to the point past the screen.
    const QPointF onTheLastPixel(screen.right() + 0.75, 40);
    const QPointF roundedPastTheScreen(screen.right() + 1, 40);
    // Texts of several widths put the read-out's left edge at odd and even points.
    for (const char *text : {"x", "x: 1", "x: 11", "x: 111.1", "w: 111.1  h: 22.2", "w: 1111.1  h: 222.22"}) {
        for (const QPointF pointer : {QPointF(screen.topRight()), QPointF(screen.topRight() + QPoint(-20, 40)),
                                      QPointF(screen.bottomRight()), onTheLastPixel, roundedPastTheScreen}) {
            readOut.showText(text, pointer);
            // Compared in device pixels, because at a fractional scale a frame that fits in points
            // may still reach past the last pixel.
            EXPECT_TRUE(pixels.contains(frameOnDevice(readOut)))
                << text << " " << testing::PrintToString(QRectF(frameOnDevice(readOut)));
            // Where the right edge would be if nothing were in the way; the 1 is taken off because
            // QRect::right() is the last column inside. With a pointer 20 from the screen's right
            // edge and a width of 30 it would lie 24 past that edge, so the screen's edge is
            // expected instead, give or take a point.
            const int rightBesideThePointer = pointer.toPoint().x() + 15 + readOut.width() - 1;
            EXPECT_GE(readOut.geometry().right(), std::min(rightBesideThePointer, screen.right()) - 1)
                << text << ": moved further than it must";
        }
    }
}

TEST(PanelsTest, PenHintStaysCentredAndGrowsWithItsText)
{
    QWidget window;
    EaselPenToolViewController hint(&window);
    window.show();
    hint.setText("Click");
    const int oneLine = hint.height();
    hint.setText(QString("Click anywhere ").repeated(5));
    // The window is resized after the text was set, so the hint has to follow by itself: 350 wide
    // in 550 leaves 100 on either side.
    window.resize(550, 300);
    EXPECT_GT(hint.height(), oneLine);
    EXPECT_EQ(hint.geometry(), QRect(100, 32, 350, hint.height()));
}

TEST(PanelsTest, GuidesPanelOffersItsControlsBeforeItIsShown)
{
    // The panel is never shown, so whatever is read below must exist once the constructor is done.
    const EaselGuidelinesViewController panel;
    EXPECT_EQ(panel.alignmentGuidesColorWell()->color(), QColor(Qt::blue));
    // The last word of each label ties it to its accessor, so two boxes that were swapped would be
    // noticed.
    for (const auto &[checkBox, word] : {std::pair(panel.alignmentGuidesRelativeSpacingCheckbox(), "spacing"),
                                         {panel.alignmentGuidesRelativeSizingCheckbox(), "sizing"},
                                         {panel.alignmentGuidesObjectCenterCheckbox(), "centers"},
                                         {panel.alignmentGuidesObjectEdgeCheckbox(), "edges"}}) {
        EXPECT_TRUE(checkBox->text().endsWith(word));
        EXPECT_FALSE(checkBox->isChecked());
    }
}

} // namespace
} // namespace qz::test
