/*
 * Resizes a two-pane split view and drags its divider, checking pane widths, the window's width
 * and the stored position. The leading pane holds its width while the trailing one takes up
 * changes, until the trailing pane is at its minimum or reserve. A drag may widen the window
 * instead, as far as the screen's edge. Positions are stored under the view's identifier, so tests
 * use identifiers of their own and build a second view to see what was remembered.
 */
#include <loupe/shell/QZAutoLayoutSplitView.h>
#include <loupe/tests/support/PanelInput.h>
#include <platform/tests/DevicePixels.h>
#include <testing/Testing.h>

#include <QScreen>
#include <QSettings>

namespace qz::test {
namespace {

struct Split
{
    explicit Split(const QString &identifier)
    {
        // The leading pane may be 200 to 500 wide and the trailing one at least 250. A view of 600
        // with nothing stored opens with its divider at 350, which leaves the trailing pane
        // exactly 250.
        view.setIdentifier(identifier);
        view.setViews({leading, 200, 500}, {trailing, 250, 5000});
        view.resize(600, 300);
        view.move(view.screen()->availableGeometry().topLeft());
        view.show();
        settle();
    }

    /// Presses on whatever lies at `from`.
    void dragDivider(QPoint from, double toX)
    {
        QWidget *grip = view.childAt(from);
        // drag() expects points in the pressed widget's own coordinates, so both ends are mapped
        // from the view. The pointer keeps its height.
        drag(grip, grip->mapFrom(&view, from), {grip->mapFrom(&view, QPointF(toX, from.y()))});
        settle();
    }

    QZAutoLayoutSplitView view;
    QWidget *leading = new QWidget;
    QWidget *trailing = new QWidget;
};

TEST(SplitView, TheLeadingPaneKeepsItsWidthWhileThereIsRoom)
{
    Split split("Room");
    // At 550 the leading pane yields to 300, as 550 - 250, and at 100 it stops at its minimum of
    // 200. Back at 600 it has its 350 again, so a squeeze does not replace the wanted width.
    for (const auto &[window, leading] : {std::pair(750, 350), {1200, 350}, {550, 300}, {100, 200}, {600, 350}}) {
        split.view.resize(window, 300);
        settle();
        EXPECT_EQ(split.leading->width(), leading) << window;
    }
}

TEST(SplitView, TheTrailingPaneKeepsTheRoomItsContentNeededSoTheDividerStays)
{
    Split split("Content");
    split.view.resize(700, 300);
    const auto widths = [&] {
        settle();
        return std::pair(split.leading->width(), split.trailing->width());
    };
    EXPECT_EQ(widths(), std::pair(350, 350));
    split.trailing->setMinimumWidth(400);
    EXPECT_EQ(widths(), std::pair(300, 400));
    split.trailing->setMinimumWidth(0);
    EXPECT_EQ(widths(), std::pair(300, 400));

    // The reserve stays when the divider is placed anew.
    split.view.setTrailingReserve(450);
    EXPECT_EQ(widths(), std::pair(250, 450));
    // Both panes keep to their figures, so the window itself shrinks from 700 to 230 + 450 = 680.
    split.dragDivider({250, 100}, 230);
    EXPECT_EQ(widths(), std::pair(230, 450));
    split.view.resize(900, 300);
    EXPECT_EQ(widths(), std::pair(230, 670));
}

TEST(SplitView, ADragResizesTheWindowAndIsRemembered)
{
    Split split("Drag");
    split.dragDivider({350, 1}, 420);
    EXPECT_EQ(split.leading->width(), 420);

    for (const auto &[pointer, position] : {std::pair(20.0, 200.0), {900, 500}, {420.25, 420.25}}) {
        // Pressing 3 points beside the divider adds no offset: it lands where the pointer is, held
        // between 200 and 500. The position keeps its fraction, 420.25, while the pane rounds to
        // 420.
        split.dragDivider({split.leading->width() + 3, 100}, pointer);
        EXPECT_EQ(split.leading->width(), qRound(position));
        EXPECT_EQ(split.trailing->width(), 250);
        EXPECT_EQ(QSettings().value("Drag:splitPosition").toDouble(), position);
    }
    EXPECT_EQ(Split("Drag").view.dividerPosition(), 420.25);
}

TEST(SplitView, TheWindowStopsAtTheScreensEdge)
{
    Split split("Edge");
    const QRect available = split.view.screen()->availableGeometry();
    const int frameWidth = split.view.frameGeometry().width() - split.view.width();
    // The trailing pane gives way, and the divider stops once that is at its minimum of 250.
    for (const auto &[left, position] : {std::pair(0, 500), {150, available.width() - 150 - frameWidth - 250}}) {
        // Bringing the divider back to 350 lets both cases start their long drag from the same
        // place.
        split.dragDivider({split.leading->width(), 100}, 350);
        split.view.move(available.x() + left, available.y() + 50);
        split.view.resize(available.width() - left - frameWidth, 300);
        settle();
        split.dragDivider({split.leading->width(), 100}, 500);
        EXPECT_EQ(split.leading->width(), position) << left;
        EXPECT_TRUE(available.contains(split.view.frameGeometry())) << left;
        EXPECT_EQ(split.view.frameGeometry().right(), available.right()) << left;
    }
}

// This also runs at fractional scales, where Qt rounds the window's position and its width apart.
TEST(SplitView, AtTheScreensEdgeTheWindowStaysOnItsPixels)
{
    Split split("Pixels");
    const QRect available = split.view.screen()->availableGeometry();
    const QRect pixels = areaOnDevice(available, split.view.screen()->devicePixelRatio());
    // Windows a few points short of the edge, whose left edges lie at each fraction of a device pixel.
    for (int shortOfTheEdge = 1; shortOfTheEdge <= 4; ++shortOfTheEdge) {
        split.dragDivider({split.leading->width(), 100}, 200);
        split.view.resize(450, 200);
        // QRect::right() is the last column inside the rectangle, so the edge itself lies one
        // point further on.
        split.view.move(available.right() + 1 - shortOfTheEdge - split.view.frameGeometry().width(), available.y());
        settle();
        split.dragDivider({split.leading->width(), 100}, 500);
        EXPECT_TRUE(pixels.contains(frameOnDevice(split.view)))
            << shortOfTheEdge << " " << testing::PrintToString(QRectF(frameOnDevice(split.view)));
        // The trailing pane has given way to its minimum, and there the divider has stopped.
        EXPECT_EQ(split.trailing->width(), 250) << shortOfTheEdge;
        EXPECT_EQ(split.view.dividerPosition(), split.leading->width()) << shortOfTheEdge;
        // A point more would have carried the window past the edge.
        split.view.resize(split.view.width() + 1, 200);
        settle();
        EXPECT_FALSE(pixels.contains(frameOnDevice(split.view))) << shortOfTheEdge << ": stopped short of the edge";
    }
}

TEST(SplitView, UnusableStoredPositionsYield)
{
    QSettings().setValue("Zero:splitPosition", 0.0);
    QSettings().setValue("Small:splitPosition", 5.0);
    // A stored zero counts as no position and gives the usual 350, while 5 is raised to the
    // minimum of 200.
    EXPECT_EQ(Split("Zero").leading->width(), 350);
    EXPECT_EQ(Split("Small").leading->width(), 200);

    // Without an identifier nothing is remembered, so the next view opens at 350 and not at 400.
    Split("").dragDivider({350, 100}, 400);
    EXPECT_EQ(Split("").leading->width(), 350);
}

} // namespace
} // namespace qz::test
