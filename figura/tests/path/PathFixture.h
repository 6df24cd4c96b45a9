#pragma once

#include <figura/path/QZGraphicPath.h>
#include <platform/UndoManager.h>
#include <testing/Testing.h>

namespace qz::test {

/// The least that a path needs of its element.
class PathOwner : public QZGraphicPathParent
{
public:
    QRectF bounds() const override { return frame; }
    void setBounds(const QRectF &bounds) override
    {
        frame = bounds;
        ++frameWrites;
        path->updateShapeForBoundsChange();
    }
    double rotation() const override { return degrees; }
    void setRotation(double rotation) override { degrees = rotation; }
    UndoManager *undoManager() const override { return &history; }

    QUuid uuid() const override { return {}; }
    bool locked() const override { return false; }
    void setLocked(bool) override {}
    void enableUndoManager() override {}
    void disableUndoManager() override {}
    void updateBounds() override {}
    using EaselElement::draw;
    void draw(DrawingContext &, bool, EaselElementDrawingHints, double) override {}
    std::shared_ptr<EaselElement> copy() const override { return nullptr; }

    QRectF frame{0, 0, 100, 100};
    double degrees = 0;
    int frameWrites = 0;
    mutable UndoManager history;
    std::shared_ptr<QZGraphicPath> path;
};

inline testing::AssertionResult areNear(const QList<QPointF> &actual, const QList<QPointF> &expected,
                                        double tolerance = 1e-6)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " points, not " << expected.size();
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (auto result = isNear(actual[i], expected[i], tolerance); !result)
            return result << " at " << i;
    }
    return testing::AssertionSuccess();
}

class PathFixture : public testing::Test
{
protected:
    PathFixture() { use(QZShapeType::custom); }

    void use(std::shared_ptr<QZGraphicPath> newPath)
    {
        path = owner.path = std::move(newPath);
        path->setOwner(&owner);
    }
    void use(QZShapeType type) { use(std::make_shared<QZGraphicPath>(type)); }
    /// A free path of corners, in unit coordinates.
    void use(const QList<QPointF> &corners, bool closed)
    {
        QZBezierPointList points;
        for (const QPointF corner : corners)
            points.append(std::make_shared<QZBezierPoint>(corner));
        use(std::make_shared<QZGraphicPath>(nullptr, points, closed));
    }

    /// Where the user sees a point of the path.
    QPointF onScreen(QPointF unit) const
    {
        const QRectF &frame = owner.frame;
        return path->rotationTransformForBounds(frame).map(
            frame.topLeft() + QPointF(unit.x() * frame.width(), unit.y() * frame.height()));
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

    EaselControlPoint control(qsizetype index) const { return path->controlPoints().at(index); }
    EaselControlPoint pen(QPointF at)
    {
        return *path->addPathPointAtPoint({makeUuid(), at, EaselControlPointType::pathPoint, &owner});
    }
    void drag(const QList<EaselControlPoint> &points, QPointF by, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF from = points.first().point();
        path->startControlPointDrag(points);
        path->continueControlPointDrag(from, from + QPointF(-33, 71), {});
        path->continueControlPointDrag(from, from + by, modifiers);
        path->endControlPointDrag();
    }

    /// Makes each edit an undo step; then undoes and redoes them all twice, expecting every state to come back.
    void expectUndoable(const QList<std::function<void()>> &edits)
    {
        struct State
        {
            QList<QPointF> figure;
            QZShapeType type;
            bool closed;
            QList<bool> curved;
        };
        const auto state = [this] {
            State state{figure(), path->shapeType(), path->isClosed(), {}};
            for (const QZBezierPointPtr &point : path->pathPoints())
                state.curved.append(point->isCurved());
            return state;
        };
        QList<State> states{state()};
        const auto expectState = [&](qsizetype index) {
            const State now = state();
            EXPECT_TRUE(areNear(now.figure, states[index].figure)) << "state " << index;
            EXPECT_EQ(now.type, states[index].type) << "state " << index;
            EXPECT_EQ(now.closed, states[index].closed) << "state " << index;
            EXPECT_EQ(now.curved, states[index].curved) << "state " << index;
        };
        for (const auto &edit : edits) {
            history.closeEventGroup();
            edit();
            states.append(state());
        }
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = edits.size() - 1; i >= 0; --i) {
                history.undo();
                expectState(i);
            }
            for (qsizetype i = 1; i <= edits.size(); ++i) {
                history.redo();
                expectState(i);
            }
        }
    }

    PathOwner owner;
    UndoManager &history = owner.history;
    std::shared_ptr<QZGraphicPath> path;
};

} // namespace qz::test
