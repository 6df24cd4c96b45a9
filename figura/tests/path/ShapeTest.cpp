/*
 * Checks the ready-made outlines of a graphic path: their points, control handles, read-outs, undo
 * steps and copies. A test picks a kind with the fixture's use(), acts on the shared path or its
 * element, then reads the result back through anchors(), figure() or control(0). Outlines scale
 * with the element's frame, so the expected numbers hold only for the bounds in force at that
 * point.
 */
#include <figura/shapes/QZShapeRoundedRectangle.h>
#include <figura/tests/path/PathFixture.h>

namespace qz::test {
namespace {

using Shapes = PathFixture;
using Operation = EaselElementOperationType;
using enum QZShapeType;

TEST_F(Shapes, EachKindHasItsOutline)
{
    // Corners in a frame of 100 by 100, clockwise. The polygon starts out with five sides on a
    // circle of radius 50, so its second corner lies 72 degrees on, at x = 50 + 50 sin 72 = 97.55
    // and y = 50 - 50 cos 72 = 34.55. The star's inner corners lie at 35% of that radius, which
    // puts the lowest at 50 + 17.5 = 67.5.
    const std::pair<QZShapeType, QList<QPointF>> cases[] = {
        {rectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        {ellipse, {{50, 0}, {100, 50}, {50, 100}, {0, 50}}},
        {rhombus, {{50, 0}, {100, 50}, {50, 100}, {0, 50}}},
        {rightTriangle, {{0, 0}, {100, 100}, {0, 100}}},
        {isoscelesTriangle, {{0, 100}, {50, 0}, {100, 100}}},
        {polygon, {{50, 0}, {97.55, 34.55}, {79.39, 90.45}, {20.61, 90.45}, {2.45, 34.55}}},
        {star,
         {{50, 0},
          {60.29, 35.84},
          {97.55, 34.55},
          {66.64, 55.41},
          {79.39, 90.45},
          {50, 67.5},
          {20.61, 90.45},
          {33.36, 55.41},
          {2.45, 34.55},
          {39.71, 35.84}}},
        {rightArrow, {{0, 25}, {75, 25}, {75, 0}, {100, 50}, {75, 100}, {75, 75}, {0, 75}}},
        {doubleArrow,
         {{0, 50}, {25, 0}, {25, 25}, {75, 25}, {75, 0}, {100, 50}, {75, 100}, {75, 75}, {25, 75}, {25, 100}}},
        {roundedRectangle, {{20, 0}, {80, 0}, {100, 20}, {100, 80}, {80, 100}, {20, 100}, {0, 80}, {0, 20}}},
    };
    for (const auto &[type, expected] : cases) {
        SCOPED_TRACE(rawValue(type).toStdString());
        // No row is custom itself, so starting from it makes the next line a real change of kind
        // for each of them.
        use(custom);
        path->setShapeType(type);
        EXPECT_EQ(path->shapeType(), type);
        EXPECT_TRUE(path->isClosed());
        EXPECT_TRUE(areNear(anchors(), expected, 0.01));
        EXPECT_EQ(shapeTypeFromRawValue(rawValue(type)), type);
    }
    EXPECT_FALSE(shapeTypeFromRawValue(QStringLiteral("Rectangle")));

    use(ellipse);
    // Each anchor sits between its incoming and outgoing handle. For a circle of radius 50 the
    // handles reach 50 * 0.55228 = 27.614 to either side of x = 50.
    EXPECT_TRUE(areNear(figure().first(3), {{22.38578, 0}, {50, 0}, {77.61422, 0}}, 1e-4));
}

TEST_F(Shapes, RoundedCornersStayCircularWhenStretched)
{
    use(roundedRectangle);
    for (const QSizeF size : {QSizeF(400, 100), QSizeF(100, 300)}) {
        element->setBounds({{}, size});
        // The corner radius stays 20 on both axes, as the shorter side is 100 in both sizes. The
        // handle on the corner's side is 20 * (1 - kappa), about 8.95, from the frame's corner;
        // the one towards the straight edge coincides with its anchor.
        const double handle = 20 * (1 - kappa);
        EXPECT_TRUE(areNear(figure().first(3), {{handle, 0}, {20, 0}, {20, 0}}));
        EXPECT_TRUE(areNear(figure().last(3), {{0, 20}, {0, 20}, {0, handle}}));
    }
    // A frame without height gives no outline and no handles, rather than points that all lie on
    // one line.
    element->setBounds({0, 0, 100, 0});
    EXPECT_TRUE(path->pathPoints().isEmpty());
    EXPECT_TRUE(path->controlPoints().isEmpty());
}

TEST_F(Shapes, HandlesFollowTheCursorWithinTheirLimits)
{
    // Limits in a frame of 200 by 100. The corner radius ends at half the shorter side, so 35 of
    // 50 reads 70%. The star's handle stays on the ray of its first inner corner, 36 degrees from
    // the top: at 50% it is at x = 100 + 100 * 0.5 * sin 36 = 129.389 and y = 50 - 50 * 0.5 * cos
    // 36 = 29.775. The arrows' handles stop at mid height and at the frame's edge, the double
    // arrow's at mid width too.
    const struct
    {
        QZShapeType type;
        QPointF cursor;
        QPointF handle;
        const char *readOut;
    } cases[] = {
        {roundedRectangle, {35, 70}, {35, 0}, "Roundness: 70%"},
        {roundedRectangle, {190, 0}, {50, 0}, "Roundness: 100%"},
        {roundedRectangle, {-10, 0}, {0, 0}, "Roundness: 0%"},
        {star, {100, 50}, {100, 50}, "Radius: 0%"},
        {star, {100, 25}, {129.389, 29.775}, "Radius: 50%"},
        {star, {900, 0}, {158.779, 9.549}, "Radius: 100%"},
        {rightArrow, {240, -30}, {200, 0}, ""},
        {rightArrow, {60, 70}, {60, 50}, ""},
        {doubleArrow, {40, 10}, {100, 10}, ""},
    };
    element->setBounds({0, 0, 200, 100});
    for (const auto &[type, cursor, handle, readOut] : cases) {
        SCOPED_TRACE(rawValue(type).toStdString());
        use(type);
        ASSERT_EQ(path->controlPoints().size(), 1);
        // The distance is worked out when the action runs, from where the handle is then, so the
        // drag ends exactly at the cursor.
        expectUndoable({[&, cursor = cursor] { drag({control(0)}, cursor - control(0).point()); }});
        EXPECT_TRUE(isNear(control(0).point(), handle, 1e-3));
        EXPECT_EQ(path->popoverTextForOperation(Operation::controlPointDrag, {}, 1), QString::fromLatin1(readOut));
        EXPECT_EQ(history.undoActionName(), QStringLiteral("Change Shape"));
        EXPECT_EQ(element->bounds(), QRectF(0, 0, 200, 100));
    }
}

TEST_F(Shapes, ThePopoverChangesTheNumberOfSidesOrTips)
{
    // A star has an inner corner after each tip, so 8 tips make 16 path points where 8 sides make
    // 8.
    for (const auto &[type, key, corners] : {std::tuple(polygon, "numberOfSides", 8), std::tuple(star, "point", 16)}) {
        use(type);
        int changes = 0;
        QObject::connect(path.get(), &QZGraphicPath::pathPointsChanged, [&] { ++changes; });
        EaselElementParameter parameter = path->popoverParameters().at(0);
        // The display name is compared with itself, so its wording is left open. The 5 is the
        // count that a new polygon or star begins with.
        EXPECT_EQ(parameter, (EaselElementParameter{QString::fromLatin1(key), parameter.displayName, 5, 3, 20}));

        parameter.value = 8;
        path->popoverParameterChanged(parameter);
        // Only the first call may signal a change: this one repeats the value, and the next names
        // a key that neither kind has.
        path->popoverParameterChanged(parameter);
        path->popoverParameterChanged({QStringLiteral("numberOfPoints"), {}, 4});
        // Counts that no message could carry back.
        for (const int refused : {-1, -20, 10'001})
            path->popoverParameterChanged({parameter.key, {}, refused});
        // Setting the kind that the path already has must neither signal a change nor put the
        // count back to 5.
        path->setShapeType(type);

        EXPECT_EQ(path->pathPoints().size(), corners);
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(history.canUndo());
        EXPECT_EQ(path->popoverParameters().at(0).value, 8);
    }
}

TEST_F(Shapes, ReadOutsAreInDisplayUnits)
{
    // The last argument of the call below is 2 and halves lengths: x = 144 reads 72. Sides of
    // 200.8 and 199.2 become 100.4 and 99.6, which both round to 100 and make a square. Sides of
    // 201 and 200.8 become 100.5 and 100.4, which print alike but are not called square. A rhombus
    // never gets the short form here, and angles are not scaled.
    const struct
    {
        QZShapeType type;
        QSizeF size;
        Operation operation;
        QString text;
    } cases[] = {
        {rectangle, {4, 4}, Operation::move, "x: 72%1  y: -36%1"},
        {rectangle, {200.8, 199.2}, Operation::resize, "Square: 100%1"},
        {rectangle, {201, 200.8}, Operation::resize, "w: 100%1  h: 100%1"},
        {ellipse, {40, 40}, Operation::resize, "Circle: 20%1"},
        {polygon, {40, 40}, Operation::resize, "Square: 20%1"},
        {roundedRectangle, {40, 40}, Operation::resize, "Square: 20%1"},
        {rhombus, {40, 40}, Operation::resize, "w: 20%1  h: 20%1"},
        {custom, {40, 60}, Operation::resize, "w: 20%1  h: 30%1"},
        {custom, {4, 4}, Operation::rotate, "-12.3\u00B0"},
        {custom, {4, 4}, Operation::closePath, "Close Path"},
        {custom, {4, 4}, Operation::controlPointDrag, ""},
        {star, {4, 4}, Operation::hover, ""},
    };
    turnTo(-12.34);
    for (const auto &[type, size, operation, text] : cases) {
        element->setBounds({QPointF(144, -72), size});
        use(type);
        // The host's label is text, not a format.
        EXPECT_EQ(path->popoverTextForOperation(operation, QStringLiteral("%1"), 2), text);
    }
}

TEST_F(Shapes, ChangesOfKindUndoToTheSameFigure)
{
    turnTo(20);
    use({{0, 0}, {1, 0.5}, {0.3, 1}}, false);
    // Each step works on what the one before it left, so their order matters: the change to custom
    // starts from the star.
    expectUndoable({
        [&] { path->togglePathPointAtIndex(1); },
        [&] { path->setShapeType(star); },
        [&] {
            // Turning a star into a free path must keep its points and handles in place, also in a
            // turned element.
            const QList<QPointF> before = figure();
            path->setShapeType(custom);
            EXPECT_TRUE(areNear(figure(), before));
        },
        [&] {
            drag({control(0)}, {0, -40});
        },
        [&] { path->setShapeType(roundedRectangle); },
        [&] { path->setShapeType(custom); },
    });
}

TEST_F(Shapes, ACopyIsIndependentAndLeavesTheOwnerAlone)
{
    use(star);
    const auto copy = path->copy();
    copy->popoverParameterChanged({QStringLiteral("point"), {}, 9});
    EXPECT_EQ(path->popoverParameters().at(0).value, 5);

    use({{0.2, 0.2}, {0.8, 0.6}, {0.5, 0.5}}, true);
    // The points are objects with an identity of their own: a copy takes over position, handles
    // and the curved flag, but under a new UUID, so the two paths never share a point.
    const QZBezierPointPtr source = path->pathPoints()[1];
    source->setIsCurved(true);
    const auto free = path->copy();
    const QZBezierPointPtr copied = free->pathPoints()[1];
    EXPECT_TRUE(free->isClosed());
    EXPECT_TRUE(copied->geometry() == source->geometry() && copied->isCurved());
    EXPECT_NE(copied->pointUUID(), source->pointUUID());
    EXPECT_EQ(frameWrites, 0);
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace qz::test
