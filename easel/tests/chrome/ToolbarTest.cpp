/*
 * Tests the canvas's toolbar in both directions: what happens on the canvas must show in the
 * read-outs, buttons and zoom title, and clicks, keys and menu choices in the toolbar must reach
 * the canvas. One fixture reads the four position and size fields as a single string, and a second
 * builds on it to open the zoom menu and pick from it by mouse. Units come from the host and take
 * effect once the canvas is told to update its scaling, while some tests set them on the toolbar
 * directly. Limits are tested by typing good values first and bad ones after, and seeing the good
 * one stay.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/chrome/EaselToolbarViewController.h>
#include <easel/chrome/EaselZoomControl.h>
#include <easel/chrome/EditorToolbarButton.h>
#include <easel/chrome/QZEditorGridSettingsViewController.h>
#include <easel/tests/support/CanvasFixture.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/controls/Field.h>
#include <platform/controls/Popover.h>
#include <platform/controls/Stepper.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <limits>

namespace qz::test {
namespace {

// Types over the whole content and commits with Return. Real key strokes pass through the field's
// own checks, which setText() would skip.
void enter(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

class ToolbarTest : public CanvasFixture
{
protected:
    // Gives X, Y, W and H in this order, separated by spaces; four dashes stand for a field
    // without a value.
    QString readOut() const
    {
        QStringList texts;
        for (const char *name : {"X", "Y", "W", "H"})
            texts.append(toolbar.findChild<QLabel *>(name)->text());
        return texts.join(' ');
    }

    // Both references point into the canvas of the base fixture, which is constructed before them
    // and destroyed after them.
    EaselToolbarViewController &toolbar = *CanvasInternals::toolbarViewController(canvas);
    QZEditorGridSettingsViewController &grid = *toolbar.editorGridSettingsViewController();
};

class ZoomControlTest : public ToolbarTest
{
protected:
    // The menu has to open without blocking, or the click would not return. The result is null if
    // the active popup is not a menu.
    QMenu *openMenu()
    {
        QTest::mouseClick(zoom.zoomButton(), Qt::LeftButton);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    /// The entries, with the marked one in brackets.
    QString menuText()
    {
        QMenu *menu = openMenu();
        QStringList entries;
        // A separator has an empty text and so shows up as two spaces in a row, as before "Fit" in
        // the expected strings.
        for (const QAction *action : menu->actions())
            entries.append(action->isChecked() ? '[' + action->text() + ']' : action->text());
        // Closed again, so that the next click on the button opens the menu afresh.
        menu->close();
        return entries.join(' ');
    }

    // The title must match an entry exactly, since the result of the search is used without a
    // check for a missing one.
    void choose(const QString &title)
    {
        QMenu *menu = openMenu();
        const QList<QAction *> actions = menu->actions();
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(*std::ranges::find(actions, title, &QAction::text)).center());
        settle();
    }

    EaselZoomControl &zoom = *toolbar.zoomControl();
};

TEST_F(ToolbarTest, ReadsOutPointerAndSelectionInTheHostsUnit)
{
    EXPECT_EQ(readOut(), "---- ---- ---- ----");
    // The element has no height, which reads as dashes, whereas its position and the pointer's X
    // of 0 read as real values.
    add({0, 0, 2500, 0});
    select({0});
    canvas.setRulerEchoCursorLocation(view()->mapToGlobal(inView({0, 25})));
    EXPECT_EQ(readOut(), "0.0pt 25.0pt 2,500.0pt ----");
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->echoCursor(), 25);

    host.label = " mm";
    // The ratio is the number of points to a unit: 25 points become 12.5 mm and 2,500 become
    // 1,250.
    host.ratio = 2;
    canvas.updateUnitScaling();
    EXPECT_EQ(readOut(), "0.0mm 12.5mm 1,250.0mm ----");
    // A blank label drops the unit and the needless ".0" but still converts, so 12.5 stays.
    toolbar.setUnitLabel(" ");
    EXPECT_EQ(readOut(), "0 12.5 1,250 ----");
    // Without any label the ratio no longer counts either, and the numbers are points again.
    toolbar.setUnitLabel(std::nullopt);
    EXPECT_EQ(readOut(), "0 25 2,500 ----");

    // Only X lies outside the view, yet both pointer fields are emptied. The width belongs to the
    // selection and stays.
    canvas.setRulerEchoCursorLocation(view()->mapToGlobal(QPointF(-5, 100)));
    EXPECT_EQ(readOut(), "---- ---- 2,500 ----");
    EXPECT_FALSE(CanvasInternals::verticalRulerView(*canvas.scrollView())->echoCursor());
}

/// Counts the requests to lay a widget out again.
class LayoutRequests : public QObject
{
public:
    explicit LayoutRequests(QWidget &widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on, so counting does not disturb the layout being watched.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

TEST_F(ToolbarTest, AReadOutOfNoGreaterWidthLeavesTheRowAsItIs)
{
    // These values set the width of the fields. The counting starts only after this layout has
    // settled.
    toolbar.setXPosition(100);
    toolbar.setYPosition(200);
    settle();
    const LayoutRequests requests(toolbar);
    QLabel *x = toolbar.findChild<QLabel *>("X");
    const QRect place = x->geometry();
    // X runs from 101 to 103 and Y from 199 to 197, so each text has as many characters as the one
    // before.
    for (int step = 1; step <= 3; ++step) {
        toolbar.setXPosition(100 + step);
        toolbar.setYPosition(200 - step);
        settle();
    }
    EXPECT_EQ(readOut(), "103.0pt 197.0pt ---- ----");
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(x->geometry(), place);

    // A wider one widens every field.
    toolbar.setXPosition(123456789);
    settle();
    EXPECT_GT(x->width(), place.width());
    EXPECT_EQ(x->width(), x->fontMetrics().horizontalAdvance(x->text()) + 1);
    // H still shows dashes but is as wide as X, since the fields share one width.
    EXPECT_EQ(toolbar.findChild<QLabel *>("H")->width(), x->width());
}

/// The widget's own pixels, without its window's background, at `scale` device pixels to a point.
QImage pixelsOf(QWidget &widget, double scale)
{
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window's background, so the image stays transparent
    // wherever the widget paints nothing.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

TEST_F(ToolbarTest, AFieldPaintsItsTextAsALabelWould)
{
    QLabel *field = toolbar.findChild<QLabel *>("X");
    // Texts that fit, one that the field cuts, and ones that it leaves to the label: several lines, a tab, a trailing
    // space, nothing.
    for (const QString text : {"103.0pt", "-1,234.5 mm", "----", "0", "W 9876543210 pt", "1\n2", "1\t2", "12 ", ""}) {
        field->setText(text);
        QLabel label;
        // Otherwise the label would guess from the content whether it is rich text.
        label.setTextFormat(Qt::PlainText);
        label.setFont(field->font());
        label.setText(text);
        // Only the long text begins with W. It gets 20 points of width, too little for it, while
        // the others keep the field's size.
        label.setFixedSize(text.startsWith('W') ? QSize(20, field->height()) : field->size());
        field->setFixedWidth(label.width());
        // At fractional scales, text placed by a different rounding would show as different
        // pixels.
        for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(scale));
            EXPECT_EQ(pixelsOf(*field, scale), pixelsOf(label, scale));
        }
    }
}

TEST_F(ToolbarTest, ButtonsMirrorTheCanvas)
{
    QTest::mouseClick(toolbar.rulerButton(), Qt::LeftButton);
    EXPECT_FALSE(canvas.rulersAreVisible() || toolbar.rulerButton()->isChecked());
    // The other direction: the canvas is changed by code and the buttons must follow.
    canvas.setRulersAreVisible(true);
    canvas.setIsGridShowing(true);
    EXPECT_TRUE(toolbar.rulerButton()->isChecked() && toolbar.gridButton()->isChecked());

    // With Alt held, the click switches the grid itself and does not open its settings, as a plain
    // click does.
    QTest::mouseClick(toolbar.gridButton(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_FALSE(canvas.isGridShowing() || toolbar.gridButton()->isChecked() || grid.isVisible());
}

TEST_F(ToolbarTest, HostsItemsComeFirstAndAreHandedBack)
{
    // The test owns both buttons, although the toolbar is their parent while it shows them.
    const std::unique_ptr<QToolButton> first(editorToolbarButton(toolbar.gridButton()->icon()));
    std::unique_ptr<QToolButton> second(editorToolbarButton(first->icon(), "Guides"));
    canvas.setAdditionalToolbarItems({second.get(), first.get()});
    settle();
    // The same widgets in another order: they must survive being taken out and put back, and end
    // up visible in the new order.
    canvas.setAdditionalToolbarItems({first.get(), second.get()});
    settle();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(16, 16));
    EXPECT_LT(first->x(), second->x());
    EXPECT_LT(second->geometry().right(), toolbar.gridButton()->x());

    // An item deleted by its owner has to vanish from the canvas's list, or a dangling pointer
    // would remain there.
    second.reset();
    EXPECT_EQ(canvas.additionalToolbarItems(), QList<QWidget *>{first.get()});
    // Taking the items out leaves them without a parent, so the pointer here is again the only
    // owner.
    canvas.setAdditionalToolbarItems({});
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(ToolbarTest, GridPopoverEditsTheGridLive)
{
    QTest::mouseClick(toolbar.gridButton(), Qt::LeftButton);
    ASSERT_TRUE(grid.isVisible());
    EXPECT_EQ(host.calls, QStringList{"dismissPopovers"});
    // Opening the settings leaves the grid off, so the button must not look pressed.
    EXPECT_FALSE(toolbar.gridButton()->isChecked());

    QTest::keyClick(grid.showGridCheckbox(), Qt::Key_Space);
    EXPECT_TRUE(canvas.isGridShowing() && toolbar.gridButton()->isChecked());
    settle();
    grid.gridColorWell()->pickColor(Qt::red);
    EXPECT_EQ(canvas.gridColor(), QColor(Qt::red));

    // 10 is stored and the entries after it leave it alone. Up then stays at 10, the greatest
    // number of divisions, and Down gives 9.
    for (const char *text : {"10", "11", "2.5", "0"})
        enter(grid.gridSubdivisionsTextField(), text);
    QTest::keyClick(grid.gridSubdivisionsStepper(), Qt::Key_Up);
    EXPECT_EQ(canvas.minorGridDivisions(), 10);
    QTest::keyClick(grid.gridSubdivisionsStepper(), Qt::Key_Down);
    EXPECT_EQ(grid.gridSubdivisionsTextField()->text(), "9");
    EXPECT_TRUE(isScreenUpToDate());

    grid.gridSpacingTextField()->selectAll();
    // No Return follows: closing the popover has to commit what was typed.
    QTest::keyClicks(grid.gridSpacingTextField(), "64");
    canvas.dismissCanvasToolbarPopovers();
    EXPECT_FALSE(grid.isVisible());
    EXPECT_EQ(canvas.majorGridSpacing(), 64);
}

TEST_F(ToolbarTest, GridSpacingIsShownInTheUnitAndLimitedInPoints)
{
    Field *spacing = grid.gridSpacingTextField();
    EXPECT_EQ(spacing->text(), "100 pt");
    host.label = " mm";
    // With 2.5 points to a millimetre, the spacing of 100 points reads as 40 mm, and the least
    // spacing, shown as the placeholder, is 2 mm or 5 points.
    host.ratio = 2.5;
    canvas.updateUnitScaling();
    EXPECT_EQ(spacing->text() + ", " + spacing->placeholderText(), "40 mm, 2 mm");

    // 3 mm is 7.5 points and is taken. 1.9 mm would be 4.75 points, below the least, and 4001 mm
    // would be 10,002.5, which is refused too. Up then goes from 3 to 4 mm, which is 10 points.
    for (const char *text : {"3", "1.9", "4001"})
        enter(spacing, text);
    QTest::keyClick(grid.gridSpacingStepper(), Qt::Key_Up);
    EXPECT_EQ(canvas.majorGridSpacing(), 10);
    // The label is appended just as given, so one without a leading space stands right after the
    // number.
    toolbar.setUnitLabel("mm");
    EXPECT_EQ(spacing->text(), "4mm");
}

TEST_F(ToolbarTest, AnUnusableRatioCountsAsOneInEveryReadOut)
{
    add({0, 0, 150, 0});
    select({0});
    canvas.setRulerEchoCursorLocation(view()->mapToGlobal(inView({0, 25})));
    toolbar.setUnitLabel(" mm");
    Field *spacing = grid.gridSpacingTextField();
    // The last of these is positive and finite, but so small that dividing 150 by it overflows to
    // infinity.
    for (const double ratio : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(ratio);
        toolbar.setUnitRatio(ratio);
        EXPECT_EQ(readOut(), "0.0mm 25.0mm 150.0mm ----");
        EXPECT_EQ(spacing->text(), "100 mm");
    }
}

TEST_F(ToolbarTest, PointerOverTheGridPopoverEchoesTheCanvasPointBeneath)
{
    toolbar.showGridSettingsPopover();
    const QPointF global = view()->mapToGlobal(inView({700, 550}));
    // The local position (3, 3) is deliberately unrelated to the global one: the echo must come
    // from the global position.
    QMouseEvent move(QEvent::MouseMove, {3, 3}, global, Qt::NoButton, {}, {});
    QApplication::sendEvent(&grid, &move);
    EXPECT_EQ(readOut(), "700.0pt 550.0pt ---- ----");
}

TEST_F(ZoomControlTest, LevelsAreRelativeToTheCurrentActualSize)
{
    host.actualSize = 2;
    // Setting the data source again makes the canvas ask for the actual size, which has just
    // changed. A magnification of 3 is then 150% of 2.
    canvas.setDataSource(&host);
    canvas.setMagnificationFactor(3);
    EXPECT_EQ(zoom.zoomButton()->text(), "150%");
    EXPECT_EQ(menuText(), "25% 50% 75% 100% 125% [150%] 200% Custom…  Fit");

    choose("Fit");
    EXPECT_TRUE(canvas.userZoomToFit() && zoom.zoomButton()->isChecked());
    EXPECT_EQ(menuText(), "25% 50% 75% 100% 125% 150% 200% Custom…  [Fit]");
    // Half of the actual size of 2 is a magnification of 1. Choosing a level also ends zooming to
    // fit.
    choose("50%");
    EXPECT_EQ(canvas.magnificationFactor(), 1);
    EXPECT_FALSE(canvas.userZoomToFit() || zoom.zoomButton()->isChecked());
}

TEST_F(ZoomControlTest, CustomLevelIsTypedAndThenListed)
{
    Field *field = zoom.customZoomTextField();
    choose("Custom…");
    EXPECT_EQ(canvas.focusWidget(), field);
    EXPECT_EQ(field->selectedText(), "100%");
    enter(field, "137");
    // The factor passes through a float, so 1.37 as a double would not compare equal.
    EXPECT_EQ(canvas.magnificationFactor(), double(1.37f));
    EXPECT_EQ(zoom.zoomButton()->text(), "137%");
    EXPECT_TRUE(canvas.isCanvasViewFirstResponderOf(&canvas));
    EXPECT_EQ(menuText(), "25% 50% 75% 100% 125% [137%] 150% 200% Custom…  Fit");

    choose("Custom…");
    // 9% is refused, and the title goes back to the level in force.
    enter(field, "9");
    EXPECT_EQ(zoom.zoomButton()->text(), "137%");
}

TEST_F(ZoomControlTest, TitleReturnsWhenTheFieldIsLeftWithoutAChange)
{
    canvas.setUserZoomToFit(true);
    const QString title = zoom.zoomButton()->text();
    choose("Custom…");
    // The title is blank while the field stands in its place.
    EXPECT_EQ(zoom.zoomButton()->text(), "");
    QTest::keyClicks(zoom.customZoomTextField(), "300");
    // This click leaves the field without Return, so the typed 300 is dropped and the canvas goes
    // on zooming to fit.
    QTest::mouseClick(zoom.zoomButton(), Qt::LeftButton, Qt::AltModifier, {5, 5});
    EXPECT_TRUE(canvas.userZoomToFit());
    EXPECT_FALSE(zoom.customZoomTextField()->isVisible());
    EXPECT_EQ(zoom.zoomButton()->text(), title);
}

TEST_F(ZoomControlTest, OnlyASensibleRememberedZoomBecomesALevel)
{
    // Only 0.3 adds a level. The next ones are too small, negative, too large or not finite, and
    // 1.0 is listed already: it must not appear twice, and as the last one it is the level marked.
    for (const double remembered : {0.3, 0.004, -0.01, 1e30, qInf(), qQNaN(), 1.0}) {
        canvas.setLastUserZoomMagnificationFactor(remembered);
        canvas.reloadCanvas(true);
    }
    EXPECT_EQ(menuText(), "25% 30% 50% 75% [100%] 125% 150% 200% Custom…  Fit");
}

} // namespace
} // namespace qz::test
