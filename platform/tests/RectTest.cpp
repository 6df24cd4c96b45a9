/*
 * Checks that rectangles without area still intersect and unite, and that right and bottom edges
 * lie outside.
 */
#include <platform/Rect.h>
#include <testing/Testing.h>

namespace qz {
namespace {

TEST(Rect, FlatRectanglesCountAndFarEdgesDoNot)
{
    const QRectF box(0, 0, 10, 10);
    // A negative size reaches backwards: {12, 12, -4, -4} covers 8 to 12 and so meets the box,
    // while {10, 0, 5, 5} starts on its far edge.
    const std::pair<QRectF, bool> cases[] = {
        {{-5, 5, 20, 0}, true}, {{5, 5, 0, 0}, true},   {{0, 0, 0, 0}, true},
        {{10, 0, 5, 5}, false}, {{0, 10, 5, 0}, false}, {{12, 12, -4, -4}, true},
    };
    for (const auto &[other, expected] : cases) {
        EXPECT_EQ(intersects(box, other), expected) << testing::PrintToString(other);
        EXPECT_EQ(intersects(other, box), expected) << testing::PrintToString(other);
    }
    EXPECT_FALSE(containsPoint(box, {10, 5}));
    EXPECT_EQ(united(box, {20, 30, 0, 0}), QRectF(0, 0, 20, 30));
}

} // namespace
} // namespace qz
