/*
 * Checks frameOnScreens on two screens side by side: a frame they wholly show stays put, any other
 * is moved and if need be shrunk, and without screens nothing changes.
 */
#include <outside/sundry/WindowFrame.h>
#include <testing/Testing.h>

namespace qz {
namespace {

TEST(WindowFrame, StaysWhereTheScreensShowItAndComesBackOnTheNearestOtherwise)
{
    // The second screen ends at 2800, 900, so a frame of 800 by 600 beyond that corner lands at
    // 2000, 300.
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

} // namespace
} // namespace qz
