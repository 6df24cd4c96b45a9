/*
 * Gives path tests an element with a path, short ways to build, edit and read it, and a checker
 * for undo and redo. Tests swap paths through the use functions, which keep the member and the
 * element on the same object. Control points and drags work in the element's unrotated
 * coordinates, while the reading helpers return screen positions with the rotation applied. The
 * undo checker compares such snapshots after each step.
 */
#pragma once

#include <figura/tests/element/ElementFixture.h>

#include <random>

namespace qz::test {

inline testing::AssertionResult areNear(const QList<QPointF> &actual, const QList<QPointF> &expected,
                                        double tolerance = 1e-6)
{
    // Checked first, because the loop indexes both lists by the length of one. A tolerance of 0
    // asks for equal coordinates.
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " points, not " << expected.size();
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (auto result = isNear(actual[i], expected[i], tolerance); !result)
            return result << " at " << i;
    }
    return testing::AssertionSuccess();
}

/// The path of the document's element, which starts out empty in a frame of 100 × 100 at the origin.
class PathFixture : public ElementFixture
{
protected:
    PathFixture()
    {
        element->setBounds({0, 0, 100, 100});
        use(QZShapeType::custom);
        // Connected last, so the count starts at zero for the test and leaves out the setup above.
        QObject::connect(element.get(), &QZGraphicElement::boundsChanged, [this] { ++frameWrites; });
    }

    /// Not an undo step.
    void turnTo(double degrees)
    {
        const UndoDisabler disabler(&history);
        element->setRotation(degrees);
    }

    void use(std::shared_ptr<QZGraphicPath> newPath)
    {
        path = std::move(newPath);
        element->setPath(path);
    }
    void use(QZShapeType type) { use(std::make_shared<QZGraphicPath>(type)); }
    /// A free path of corners, in unit coordinates.
    void use(const QList<QPointF> &corners, bool closed)
    {
        QZBezierPointList points;
        for (const QPointF corner : corners)
            points.append(std::make_shared<QZBezierPoint>(corner));
        // A null shape makes a free path, whose points are taken as given.
        use(std::make_shared<QZGraphicPath>(nullptr, points, closed));
    }

    /// Where the user sees a point of the path.
    QPointF onScreen(QPointF unit) const
    {
        // Scales first and rotates afterwards: in a frame at (10, 20) of 100 × 50, the unit point
        // (0.5, 0.5) maps to (60, 45), the centre, which a rotation leaves in place.
        const QRectF bounds = element->bounds();
        return element->rotationTransform().map(bounds.topLeft()
                                                + QPointF(unit.x() * bounds.width(), unit.y() * bounds.height()));
    }
    QList<QPointF> anchors() const
    {
        QList<QPointF> anchors;
        for (const QZBezierPointPtr &point : path->pathPoints())
            anchors.append(onScreen(point->point()));
        return anchors;
    }
    /// Every anchor and handle on screen.
    QList<QPointF> figure() const
    {
        QList<QPointF> figure;
        for (const QZBezierPointPtr &point : path->pathPoints())
            figure << onScreen(point->q0()) << onScreen(point->point()) << onScreen(point->q1());
        return figure;
    }

    // Asks the element anew at each call, so an index is good only until points are added or
    // removed. It must be in range.
    EaselControlPoint control(qsizetype index) const { return element->controlPoints().at(index); }
    EaselControlPoint pen(QPointF at)
    {
        // The result is dereferenced unchecked, so the element has to accept the point.
        return *element->addPathPoint({makeUuid(), at, EaselControlPointType::pathPoint, element.get()});
    }
    void drag(const QList<EaselControlPoint> &points, QPointF by, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF from = points.first().point();
        element->startControlPointDrag(points);
        // A detour without modifiers before the real target. The result must depend on the last
        // position alone, so an edit that added up its moves would be caught here.
        element->continueControlPointDrag(from, from + QPointF(-33, 71), {});
        element->continueControlPointDrag(from, from + by, modifiers);
        element->endControlPointDrag();
    }

    /// Makes each edit an undo step; then undoes and redoes them all twice, expecting every state to come back.
    /// With `mixer`, some edits are preceded by a few undos and redos, so that later edits cut the history short.
    void expectUndoable(const QList<std::function<void()>> &edits, std::mt19937 *mixer = nullptr)
    {
        struct State
        {
            QList<QPointF> figure;
            QRectF media; ///< The frame, for an element without media.
            QZShapeType type;
            bool closed;
            // The figure cannot show this: a curved point whose handles lie on the anchor looks
            // just like a corner.
            QList<bool> curved;
        };
        const auto state = [this] {
            State state{figure(), element->sourceBounds(), path->shapeType(), path->isClosed(), {}};
            for (const QZBezierPointPtr &point : path->pathPoints())
                state.curved.append(point->isCurved());
            return state;
        };
        // Entry 0 is the state before the first edit and entry i the one after edit i, so each
        // edit has to register exactly one undo step, even if it changes nothing.
        QList<State> states{state()};
        const auto expectState = [&](qsizetype index) {
            const State now = state();
            EXPECT_TRUE(areNear(now.figure, states[index].figure, 1e-9)) << "state " << index;
            EXPECT_TRUE(isNear(now.media, states[index].media, 1e-6)) << "state " << index;
            EXPECT_EQ(now.type, states[index].type) << "state " << index;
            EXPECT_EQ(now.closed, states[index].closed) << "state " << index;
            EXPECT_EQ(now.curved, states[index].curved) << "state " << index;
        };
        qsizetype at = 0;
        for (const auto &edit : edits) {
            // Without this, neighbouring edits could merge into one step, and a single undo would
            // skip a state.
            history.closeEventGroup();
            if (mixer && (*mixer)() % 4 == 0) {
                // Up to three undos, stopping at entry 0 so that steps from before this call stay
                // untouched.
                for (auto count = (*mixer)() % 3 + 1; count > 0 && at > 0; --count) {
                    history.undo();
                    expectState(--at);
                }
                for (auto count = (*mixer)() % 2; count > 0 && at + 1 < states.size(); --count) {
                    history.redo();
                    expectState(++at);
                }
                // The next edit discards what could still be redone, so those states go too. From
                // entry 4, two undos and one redo lead to entry 3, and four states remain.
                states.resize(at + 1);
            }
            edit();
            states.append(state());
            ++at;
        }
        // The second round uses the undo steps that the redos of the first have registered.
        for (int round = 0; round < 2; ++round) {
            // The last entry is the current state, so the first undo leads to the one before it.
            for (qsizetype i = states.size() - 2; i >= 0; --i) {
                history.undo();
                expectState(i);
            }
            for (qsizetype i = 1; i < states.size(); ++i) {
                history.redo();
                expectState(i);
            }
        }
    }

    int frameWrites = 0;
    std::shared_ptr<QZGraphicPath> path;
};

} // namespace qz::test
