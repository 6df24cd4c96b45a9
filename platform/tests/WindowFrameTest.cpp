/*
 * Checks that window frames end up on a screen, first by arithmetic and then with real windows.
 * The tables feed rectangles to three functions: `frameOnScreens` places a whole frame,
 * `insideOnScreens` places the content and leaves room for title bar and border, and
 * `insideOnDevicePixels` also allows for rounding at fractional scales. A sweep over scales, sizes
 * and positions then tries what the tables leave out. The last two tests show a dialog and a
 * popover and measure their frames on the device pixels.
 */
#include <platform/controls/Popover.h>
#include <platform/controls/WindowFrame.h>
#include <platform/tests/DevicePixels.h>
#include <testing/Testing.h>

#include <QDialog>
#include <QScreen>

namespace qz {
namespace {

using test::areaOnDevice;
using test::frameOnDevice;
using test::onDevice;

TEST(WindowFrame, StaysWhereTheScreensShowItAndComesBackOnTheNearestOtherwise)
{
    // The second screen ends at 2800 across and 900 down. A frame of 800 by 600 that lies wholly
    // off is therefore brought back to 2800 - 800 = 2000 and 900 - 600 = 300.
    const QList<QRect> screens{{0, 0, 1600, 1000}, {1600, 100, 1200, 800}};
    const struct
    {
        const char *name;
        QRect frame;
        QRect placed;
    } cases[] = {
        {"on one screen", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"spanning two", {1200, 200, 800, 600}, {1200, 200, 800, 600}},
        {"wholly off", {4000, 2000, 800, 600}, {2000, 300, 800, 600}},
        {"wider than the screen", {-90, 50, 1782, 900}, {0, 50, 1600, 900}},
        {"partly off the right edge", {2400, 200, 800, 600}, {2000, 200, 800, 600}},
        {"partly above the second screen", {1700, 50, 800, 600}, {1700, 100, 800, 600}},
        {"no screen", {4000, 2000, 800, 600}, {4000, 2000, 800, 600}},
    };
    // The case named "no screen" gets an empty list, for which the frame must come back unchanged.
    for (const auto &[name, frame, placed] : cases)
        EXPECT_EQ(frameOnScreens(frame, QString(name) == "no screen" ? QList<QRect>() : screens), placed) << name;
}

TEST(WindowFrame, TheInsideMakesRoomForTheTitleBarAndBorder)
{
    const QList<QRect> screens{{0, 0, 960, 540}, {960, 0, 1280, 720}};
    const QMargins border(1, 10, 1, 3);
    // The border takes 2 points across and 13 down, so on the first screen 960 by 540 leaves 958
    // by 527 at (1, 10). A minimum size wins over the screen: at 980 wide the frame starts at the
    // left edge and runs 22 points past the right one.
    const struct
    {
        const char *name;
        QRect inside;
        QMargins margins;
        QSize minimum;
        QRect placed;
    } cases[] = {
        {"whose frame fits", {100, 100, 600, 400}, border, {}, {100, 100, 600, 400}},
        {"as tall as the screen", {0, 0, 960, 540}, border, {}, {1, 10, 958, 527}},
        {"saved taller than the screen", {200, 30, 700, 900}, border, {}, {200, 10, 700, 527}},
        {"saved on a screen that has gone", {3000, 900, 1280, 820}, border, {}, {961, 10, 1278, 707}},
        {"unframed, as offscreen", {0, 0, 960, 540}, {}, {}, {0, 0, 960, 540}},
        {"unframed and too tall", {0, -20, 960, 600}, {}, {}, {0, 0, 960, 540}},
        {"kept large by its minimum", {100, 0, 1000, 600}, border, {980, 400}, {1, 10, 980, 527}},
    };
    for (const auto &[name, inside, margins, minimum, placed] : cases)
        EXPECT_EQ(insideOnScreens(inside, margins, screens, minimum), placed) << name;
}

TEST(WindowFrame, TheRoundedFrameLiesOnTheDevicePixelsOfTheScreen)
{
    const QMargins border(1, 11, 1, 3);
    // At 1.75 an inside at y = 11 starts on pixel 19, but a title bar of 11 points may be up to 20
    // pixels high and would begin a pixel above the screen. At y = 12 the inside starts on pixel
    // 21, which leaves room.
    const struct
    {
        const char *name;
        DeviceScale screen;
        QRect available;
        QRect inside;
        QMargins margins;
        QSize minimum;
        // Position and size round apart. At 1.5, x = 1001 becomes 1502 and a width of 279 becomes
        // 419, which ends at 1921 on a screen of 1920 pixels. Moving to x = 1000 ends at 1919, so
        // the size can stay.
        QRect placed;
    } cases[] = {
        {"whose frame fits", {{}, 1.25}, {0, 0, 1536, 864}, {100, 100, 400, 300}, border, {}, {100, 100, 400, 300}},
        {"as large as the screen", {{}, 1.25}, {0, 0, 1536, 864}, {0, 0, 1536, 864}, {}, {}, {0, 0, 1536, 864}},
        {"a title bar a pixel above the screen",
         {{}, 1.75},
         {0, 0, 1463, 823},
         {1, 11, 486, 424},
         border,
         {},
         {1, 12, 486, 424}},
        {"a frame a pixel past its right",
         {{}, 1.5},
         {0, 0, 1280, 720},
         {1001, 100, 279, 200},
         {},
         {},
         {1000, 100, 279, 200}},
        {"framed and as large as the screen",
         {{}, 1.75},
         {0, 0, 1097, 617},
         {1, 11, 1095, 603},
         border,
         {},
         {1, 12, 1094, 601}},
        {"kept large by its minimum",
         {{}, 1.5},
         {0, 0, 1280, 720},
         {100, 0, 1300, 600},
         border,
         {1300, 400},
         {1, 11, 1300, 600}},
        {"beside a panel, on a second screen",
         {{1280, 0}, 1.5},
         {1280, 20, 1280, 700},
         {1281, 31, 1278, 686},
         border,
         {},
         {1281, 31, 1277, 685}},
        {"at twice the scale, as in points",
         {{}, 2},
         {0, 0, 960, 540},
         {1, 11, 958, 526},
         border,
         {},
         {1, 11, 958, 526}},
    };
    for (const auto &[name, screen, available, inside, margins, minimum, placed] : cases)
        EXPECT_EQ(insideOnDevicePixels(inside, margins, available, screen, minimum), placed) << name;
}

TEST(WindowFrame, NoPositionOrSizeRoundsAFramePastTheScreen)
{
    // In device pixels, which stay the same at each scale. At 1.75 it rounds to margins of 1, 11,
    // 1 and 3 points.
    const QMargins deviceBorder(1, 20, 1, 5);
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(2560, 1440)}) {
            // As Qt gives them: the screen's size and the frame's margins rounded to points.
            const QRect available(QPoint(), (QSizeF(screen) / scale).toSize());
            const QMargins margins(qRound(deviceBorder.left() / scale), qRound(deviceBorder.top() / scale),
                                   qRound(deviceBorder.right() / scale), qRound(deviceBorder.bottom() / scale));
            // Each frame lies in the area in points, `shortfall` short of filling it, and `offset` from its start.
            for (int shortfall = 0; shortfall < 8; ++shortfall) {
                for (int offset = 0; offset <= shortfall; ++offset) {
                    // With a shortfall of 3 and an offset of 1, the frame starts 1 point in and
                    // ends 2 points short of the far edges. An offset equal to the shortfall puts
                    // it right against them.
                    const QRect inside = available.marginsRemoved(margins).adjusted(offset, offset, offset - shortfall,
                                                                                    offset - shortfall);
                    const QRect placed = insideOnDevicePixels(inside, margins, available, {{}, scale});
                    // Uses the true border in pixels, whereas the function under test was given
                    // only the rounded margins.
                    const QRect frame = onDevice(placed, scale).marginsAdded(deviceBorder);
                    EXPECT_TRUE(QRect(QPoint(), screen).contains(frame))
                        << scale << " " << testing::PrintToString(QRectF(inside));
                    // These two limits keep the correction small: 2 points of movement and 4 of
                    // shrinking, each summed over both axes. Without them a tiny window in the
                    // middle of the screen would pass as well.
                    EXPECT_LE((placed.topLeft() - inside.topLeft()).manhattanLength(), 2);
                    EXPECT_LE(inside.width() - placed.width() + inside.height() - placed.height(), 4);
                }
            }
        }
    }
}

// These also run at fractional scales, where an odd size at the screen's edge rounds a pixel past it.
TEST(WindowFrame, AWindowIsBroughtOnTheScreenEachTimeItIsShown)
{
    QDialog window;
    // Called once, ahead of the loop, so it has to take effect at each later `show`.
    keepWindowOnScreen(window);
    const QRect available = window.screen()->availableGeometry();
    const double scale = window.screen()->devicePixelRatio();
    // The first rectangle sticks out on all four sides: 50 points left, 80 above, 250 right and
    // 120 below. The second begins near the bottom right corner and hangs over it.
    for (const QRect &asked : {QRect(available.topLeft() - QPoint(50, 80), available.size() + QSize(300, 200)),
                               QRect(available.bottomRight() - QPoint(100, 100), QSize(400, 300))}) {
        window.setGeometry(asked);
        window.show();
        test::settle();
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << testing::PrintToString(QRectF(window.frameGeometry()));
        // Checked apart from the points, since a frame that fits in points can still round to a
        // pixel past the edge.
        EXPECT_TRUE(areaOnDevice(available, scale).contains(frameOnDevice(window)))
            << testing::PrintToString(QRectF(frameOnDevice(window)));
        window.hide();
    }
}

TEST(WindowFrame, APopoverAtTheEdgeOfTheScreenStaysOnIt)
{
    QWidget anchor;
    anchor.show();
    const QRect available = anchor.screen()->availableGeometry();
    const double scale = anchor.screen()->devicePixelRatio();
    // With its border the popover is two points narrower than the screen, and so starts at an odd point.
    QWidget content;
    content.setFixedSize(available.width() - 4, 96);
    Popover popover(Popover::Behavior::transient, &anchor);
    popover.setContent(&content);
    for (const Qt::Edge edge : {Qt::BottomEdge, Qt::RightEdge}) {
        // Only about 10 points remain below and to the right of this spot, so neither preferred
        // edge has room for the popover and it must be moved. The corner is mapped because the
        // rectangle is given in the anchor's coordinates.
        const QPoint corner = anchor.mapFromGlobal(available.bottomRight() - QPoint(10, 10));
        popover.showRelativeTo(QRect(corner, QSize(4, 4)), &anchor, edge);
        EXPECT_TRUE(areaOnDevice(available, scale).contains(frameOnDevice(popover)))
            << testing::PrintToString(QRectF(frameOnDevice(popover)));
        popover.close();
    }
}

} // namespace
} // namespace qz
