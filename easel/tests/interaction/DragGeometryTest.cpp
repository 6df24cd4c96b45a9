/*
 * Checks the arithmetic behind dragging: resizing a frame by a handle, holding a move to an axis,
 * and turning about a centre. The functions under test take plain values, so most checks are
 * tables of travel and expected result, with y growing downwards.
 */
#include <easel/interaction/DragGeometry.h>
#include <testing/Testing.h>

#include <QTransform>

#include <gtest/gtest.h>

namespace qz {
namespace {

using Handle = QZElementHandle;

TEST(ResizeGeometry, MovesClampsAndFlipsEdges)
{
    const QRectF frame(100, 100, 200, 100);
    const ResizeOptions aspect{.preservingAspect = true}, center{.preservingCenter = true};
    // A size stays at least 1, and the frame flips once the edge reaches the opposite one: a
    // travel of -199.5 leaves 0.5, raised to 1, while -200 flips and the held handle becomes left.
    // With the aspect kept, a corner takes the smaller scale: 300 by 110 from 200 by 100 gives
    // 1.1, so 220 by 110. At 90 degrees the bottom handle moves the frame's right edge, and the
    // centre shifts by half the travel.
    const struct
    {
        QRectF start;
        Handle handle;
        QPointF travel;
        QRectF bounds;
        Handle held;
        ResizeOptions options = {};
        double angle = 0;
    } cases[] = {
        {frame, Handle::right, {50, 9}, {100, 100, 250, 100}, Handle::right},
        {frame, Handle::right, {-199.5, 0}, {100, 100, 1, 100}, Handle::right},
        {frame, Handle::right, {-200, 0}, {99, 100, 1, 100}, Handle::left},
        {frame, Handle::left, {250, 0}, {300, 100, 50, 100}, Handle::right},
        {frame, Handle::left, {199.5, 0}, {299, 100, 1, 100}, Handle::left},
        {frame, Handle::bottom, {0, -101.5}, {100, 98.5, 200, 1.5}, Handle::top},
        {frame, Handle::topLeft, {300, 150}, {300, 200, 100, 50}, Handle::bottomRight},
        {frame, Handle::none, {30, 30}, frame, Handle::none, aspect},
        {frame, Handle::right, {50, 0}, {50, 100, 300, 100}, Handle::right, center},
        {frame, Handle::bottomRight, {100, 10}, {100, 100, 220, 110}, Handle::bottomRight, aspect},
        {frame, Handle::topLeft, {-20, -90}, {80, 90, 220, 110}, Handle::topLeft, aspect},
        {frame, Handle::top, {0, -50}, {50, 50, 300, 150}, Handle::top, aspect},
        {{50, 60, 0, 0}, Handle::bottomRight, {80, 40}, {50, 60, 80, 40}, Handle::bottomRight, aspect},
        {{0, 0, 200, 100}, Handle::bottom, {0, 30}, {-15, 15, 230, 100}, Handle::right, {}, 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        const ResizedBounds resized = resizedBounds(c.start, c.angle, c.handle, c.travel, c.options);
        EXPECT_EQ(resized.newBounds, c.bounds);
        EXPECT_EQ(resized.newHandle, c.held);
    }
}

TEST(ResizeGeometry, KeepsTheFarCornerOfATurnedFrameOnTheSpot)
{
    const auto onScreen = [](QPointF point, const QRectF &frame) {
        return frame.center() + QTransform().rotate(30).map(point - frame.center());
    };
    const QRectF start(100, 100, 200, 100);
    const QPointF travel(37, 61);
    const QRectF end = resizedBounds(start, 30, Handle::bottom, travel).newBounds;
    // Each frame turns about its own centre, so resizing has to shift the centre to keep topLeft
    // in place. QPointF compares with a tolerance, which absorbs the rounding of the rotation.
    EXPECT_EQ(onScreen(end.topLeft(), end), onScreen(start.topLeft(), start));
    EXPECT_EQ(onScreen(end.bottomRight(), end), onScreen(start.bottomRight(), start) + travel);
}

TEST(MoveGeometry, ChoosesAndRemembersAnAxis)
{
    using enum MoveLastSnappedAngle;
    // The earlier axis matters: (45, -60) goes vertical from none but diagonal from horizontal. A
    // diagonal takes the mean size and keeps the signs: (45 + 60) / 2 = 52.5.
    const struct
    {
        MoveLastSnappedAngle last;
        QPointF travel;
        QPointF constrained;
        MoveLastSnappedAngle chosen;
    } cases[] = {
        {none, {10, 10}, {10, 0}, horizontal},       {none, {45, -60}, {0, -60}, vertical},
        {none, {60, 55}, {57.5, 57.5}, diagonal},    {diagonal, {20, -5}, {12.5, -12.5}, diagonal},
        {vertical, {-70, -3}, {-70, 0}, horizontal}, {horizontal, {45, -60}, {52.5, -52.5}, diagonal},
        {horizontal, {-5, -80}, {0, -80}, vertical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        MoveLastSnappedAngle axis = c.last;
        EXPECT_EQ(constrainedToAxis(c.travel, axis), c.constrained);
        EXPECT_EQ(axis, c.chosen);
    }
}

TEST(RotateGeometry, SweepsClockwiseAndSnaps)
{
    const QPointF center(10, 10), east(20, 10);
    EXPECT_EQ(sweptAngle(0, center, east, {10, 20}), 90);
    EXPECT_EQ(sweptAngle(30, center, east, {10, 0}), 300);
    // A start on the centre counts as east: west is then 180, and 200 + 180 wraps to 20. Snapping
    // below sends the midpoint 22.5 down and leaves 360 unwrapped.
    EXPECT_EQ(sweptAngle(200, center, center, {0, 10}), 20);
    for (const auto &[angle, snapped] : {std::pair{22.5, 0.0}, {22.6, 45.0}, {330.0, 315.0}, {350.0, 360.0}})
        EXPECT_EQ(snappedTo45(angle), snapped) << angle;
}

} // namespace
} // namespace qz
