#include <platform/controls/WindowFrame.h>
#include <testing/Testing.h>

#include <QDialog>
#include <QScreen>

namespace qz {
namespace {

TEST(WindowFrame, StaysWhereTheScreensShowItAndComesBackOnTheNearestOtherwise)
{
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
    for (const auto &[name, frame, placed] : cases)
        EXPECT_EQ(frameOnScreens(frame, QString(name) == "no screen" ? QList<QRect>() : screens), placed) << name;
}

TEST(WindowFrame, TheInsideMakesRoomForTheTitleBarAndBorder)
{
    const QList<QRect> screens{{0, 0, 960, 540}, {960, 0, 1280, 720}};
    const QMargins border(1, 10, 1, 3);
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

TEST(WindowFrame, AWindowIsBroughtOnTheScreenEachTimeItIsShown)
{
    QDialog window;
    keepWindowOnScreen(window);
    const QRect available = window.screen()->availableGeometry();
    for (const QRect &asked : {QRect(available.topLeft() - QPoint(50, 80), available.size() + QSize(300, 200)),
                               QRect(available.bottomRight() - QPoint(100, 100), QSize(400, 300))}) {
        window.setGeometry(asked);
        window.show();
        test::settle();
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << testing::PrintToString(QRectF(window.frameGeometry()));
        window.hide();
    }
}

} // namespace
} // namespace qz
