/*
 * Checks the outline a path gives for a rectangle, plain or inset, and the frame, revision and
 * change signals that have to keep step with its points. Points are held in units of the frame, so
 * expected numbers come from scaling them into the bounds, a 100 × 100 square at the origin unless
 * a test sets others. The refit tests set the original bounds before they ask for the update,
 * which works from that earlier frame.
 */
#include <figura/path/QZBezierPointProperties.h>
#include <figura/shapes/QZShapeRoundedRectangle.h>
#include <figura/tests/path/PathFixture.h>
#include <platform/KeyPath.h>
#include <platform/drawing/PathGeometry.h>

namespace qz::test {
namespace {

class Outlines : public PathFixture
{
protected:
    /// The distinct corners of an outline that has no curves.
    QList<QPointF> insetCorners(double inset) const
    {
        const QPainterPath outline = path->path(element->bounds(), false, inset).value();
        QList<QPointF> corners;
        for (int i = 0; i < outline.elementCount(); ++i) {
            // Closing an outline can repeat its first corner, and a corner rounded by nothing can
            // give the same point twice; each is kept once, in drawing order.
            if (!corners.contains(outline.elementAt(i)))
                corners.append(outline.elementAt(i));
        }
        return corners;
    }
};

TEST_F(Outlines, LieInTheGivenRectangleAndTurnCounterClockwise)
{
    use(QZShapeType::isoscelesTriangle);
    turnTo(90);
    const QRectF rect(10, 20, 100, 50);
    EXPECT_EQ(tightBoundingRect(*path->path(rect)), rect);
    EXPECT_EQ(path->path(rect)->fillRule(), Qt::WindingFill);
    // The second argument applies the rotation. The apex (60, 20) lies 25 above the centre (60,
    // 45), and a positive quarter turn runs counterclockwise, so it lands at (35, 45).
    EXPECT_TRUE(isNear(QPointF(path->path(rect, true)->elementAt(1)), {35, 45})) << "the apex points left";

    // A frame may lack width and still hold an outline; without width and height there is none.
    EXPECT_TRUE(path->path({0, 0, 0, 50}));
    EXPECT_FALSE(path->path({5, 5, 0, 0}));
    use({{0, 0}, {1, 1}}, false);
    // The result is empty for a two-point line with an inset, and for a single point even without
    // one.
    EXPECT_FALSE(path->path(rect, false, 3));
    use({{0, 0}}, true);
    EXPECT_FALSE(path->path(rect));
}

TEST_F(Outlines, InsetMovesEveryEdgeInwardWhicheverWayThePointsRun)
{
    use({{0, 0}, {1, 0}, {0, 1}}, true);
    // The slanted edge x + y = 100 moves in by 5 along its normal, to x + y = 100 - 5√2 =
    // 92.928932; at y = 5 that leaves x = 87.928932.
    EXPECT_TRUE(areNear(insetCorners(5), {{5, 5}, {87.928932, 5}, {5, 87.928932}}));
    path->reversePoints();
    EXPECT_TRUE(areNear(insetCorners(5), {{5, 87.928932}, {87.928932, 5}, {5, 5}}));

    use({{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}}, true);
    // A negative inset grows the outline. The concave corner (50, 50) moves to (55, 55), since
    // both of its edges move away from the inside.
    EXPECT_TRUE(areNear(insetCorners(-5), {{-5, -5}, {105, -5}, {105, 55}, {55, 55}, {55, 105}, {-5, 105}}));
}

TEST_F(Outlines, InsetCopesWithDegenerateCorners)
{
    const auto rounded = std::make_shared<QZShapeRoundedRectangle>();
    rounded->setRoundness(0);
    path->setShape(rounded);
    EXPECT_TRUE(areNear(insetCorners(5), {{5, 5}, {95, 5}, {95, 95}, {5, 95}}));

    rounded->setRoundness(0.5);
    // The roundness is changed on the shape object itself, so the path is asked to bring its
    // points up to date before the outline is read.
    path->updateShapeForBoundsChange();
    EXPECT_TRUE(isNear(tightBoundingRect(*path->path(element->bounds(), false, -5)).center(), {50, 50}));

    use({{0, 0}, {1, 0}, {1, 1}}, false);
    // The ends of an open path move only at right angles to their edge: (0, 0) goes to (0, 5), not
    // (5, 5). Reversing the points must keep the same side.
    EXPECT_TRUE(areNear(insetCorners(5), {{0, 5}, {95, 5}, {95, 100}}));
    path->reversePoints();
    EXPECT_TRUE(areNear(insetCorners(5), {{95, 100}, {95, 5}, {0, 5}}));

    // These points enclose no area, so each edge moves to the left of its own direction: the way
    // out to y = -5, the way back to y = 5.
    use({{0, 0}, {1, 0}, {0.5, 0}}, false);
    // Where the outline doubles back, each edge keeps its own end, as a bevel join has it.
    EXPECT_TRUE(areNear(insetCorners(5), {{0, -5}, {100, -5}, {100, 5}, {50, 5}}));
}

TEST_F(Outlines, TheRevisionFollowsThePointsButNotAMove)
{
    use(QZShapeType::roundedRectangle);
    quint64 revision = path->revision();
    // Compares with the revision at the previous call and stores the new one, so each check covers
    // just the edits since the last check.
    const auto revisionChanged = [&] { return std::exchange(revision, path->revision()) != path->revision(); };

    element->setBounds({30, 40, 100, 100});
    EXPECT_FALSE(revisionChanged());
    EXPECT_TRUE(isNear(tightBoundingRect(*path->path(element->bounds())), element->bounds()));

    path->pathPoints()[0]->setPoint({0.2, -1});
    EXPECT_TRUE(revisionChanged());
    // A point may leave the frame: 30 + 0.2 × 100 = 50 and 40 - 1 × 100 = -60.
    EXPECT_TRUE(isNear(QPointF(path->path(element->bounds())->elementAt(0)), {50, -60}));
    path->setIsClosed(false);
    EXPECT_TRUE(revisionChanged());
    path->removePathPointAt(3);
    EXPECT_TRUE(revisionChanged());
    EXPECT_NE(path->copy()->revision(), revision);
}

TEST_F(Outlines, RefitFollowsTheCurveNotItsHandles)
{
    element->setBounds({0, 0, 100, 200});
    use({{0.2, 0.5}, {0.8, 0.5}}, false);
    path->pathPoints()[0]->setQ1({0.2, 0.1});
    path->pathPoints()[1]->setQ0({0.8, 0.1});
    const QList<QPointF> before = figure();

    path->setOriginalBounds(element->bounds());
    path->updateBounds();

    // The handles reach up to y = 20, but the curve peaks at (100 + 3 × 20 + 3 × 20 + 100) / 8 =
    // 40, so the frame spans 40 to 100.
    EXPECT_TRUE(isNear(element->bounds(), {20, 40, 60, 60}));
    EXPECT_TRUE(areNear(figure(), before));
}

TEST_F(Outlines, RefitKeepsAFrameThatHoldsNoOutline)
{
    element->setBounds({30, 40, 0, 0});
    use({{0, 0}, {1, 1}}, false);
    path->setOriginalBounds(element->bounds());
    path->updateBounds();
    EXPECT_EQ(element->bounds(), QRectF(30, 40, 0, 0));
}

TEST_F(Outlines, ARotatedFrameGrowsFromTheEdgeThatStays)
{
    turnTo(180);
    element->setBounds({0, 0, 200, 50});
    path->setOriginalBounds({0, 0, 100, 50});
    path->updateBoundsForRotation();
    // Turned by 180°, the frame's left edge shows at x = 100. Keeping it there while the width
    // doubles puts the frame at -100 to 100.
    EXPECT_EQ(element->bounds(), QRectF(-100, 0, 200, 50));
}

TEST_F(Outlines, ListChangesAreAnnouncedOnceBeforeAndAfter)
{
    using Kind = ListChange::Kind;
    use({{0, 0}, {1, 1}}, false);
    QList<std::pair<ListChange, qsizetype>> heard;
    // The list size tells the two signals apart: the first must still see the old list, the second
    // the new one.
    const auto hear = [&](const ListChange &change) { heard.emplace_back(change, path->pathPoints().size()); };
    QObject::connect(path.get(), &QZGraphicPath::pathPointsAboutToChange, hear);
    QObject::connect(path.get(), &QZGraphicPath::pathPointsChanged, hear);
    const auto at = [](double x) { return std::make_shared<QZBezierPoint>(QPointF(x, 0)); };

    // Points pair with the sorted indexes, so 0.1 goes to 1 and 0.2 to 3, and the signal reports
    // {1, 3}.
    path->insert({at(0.1), at(0.2)}, {3, 1});
    path->replacePathPoints({0, 2}, {at(0.3)});
    // Removing nothing is not announced, hence no entry for it below.
    path->removePathPoints({});
    path->removePathPoints({2});
    EXPECT_TRUE(areNear(anchors(), {{30, 0}, {10, 0}, {20, 0}}));
    path->removeAllPathPoints();

    const decltype(heard) expected{{{Kind::insertion, {1, 3}}, 2},   {{Kind::insertion, {1, 3}}, 4},
                                   {{Kind::replacement, {0, 2}}, 4}, {{Kind::replacement, {0, 2}}, 4},
                                   {{Kind::removal, {2}}, 4},        {{Kind::removal, {2}}, 3},
                                   {{Kind::setting, {}}, 3},         {{Kind::setting, {}}, 0}};
    EXPECT_TRUE(heard == expected);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(frameWrites, 0);
}

TEST_F(Outlines, AnObserverOfAPointHearsThePathsEdits)
{
    use({{0, 0}, {1, 0}, {1, 1}}, false);
    QStringList heard;
    std::vector<Observation> observations;
    for (const QString key : {"point", "q0", "q1", "isCurved"})
        observations.push_back(observeKeyPath(path->pathPoints()[1]->properties(), key, [&, key] { heard << key; }));

    path->togglePathPointAtIndex(1);

    // One toggle may notify a key more than once; what counts is that all four keys were heard.
    heard.removeDuplicates();
    EXPECT_EQ(heard.size(), 4);
}

} // namespace
} // namespace qz::test
