// What the canvas does to a path: control points, point edits and drags, with their undo.

#include <figura/path/ControlPointIndex.h>
#include <figura/path/OutlineCache.h>
#include <figura/path/PathHistory.h>
#include <figura/path/PathUndoNames.h>
#include <figura/path/PointDrag.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/shapes/QZShape.h>
#include <outside/sundry/Collections.h>
#include <platform/UndoManager.h>

#include <bit>

namespace qz {

/// An insertion or a removal; each is the other's undo.
struct QZGraphicPath::ListEdit
{
    /// A removal has no place for it: it finds the point wherever that is now.
    ParkedPoint point;
    int index;
    /// The ends of a split segment, whose handles change with it.
    ParkedPoints neighbours;
    /// That of the edit, which its undo and redo keep.
    LocalizedText name;
};

/// Everything of a free path that an edit and its undo change.
struct QZGraphicPath::ExactState
{
    QRectF frame;
    std::shared_ptr<QZShape> shape;
    QZBezierPointList points;
    Outline geometry;
    QList<bool> curved;
    bool isClosed;
};

/// One direction of an exact undo: its check plays before the edit's own steps, and its restoring after them.
struct QZGraphicPath::ExactStep
{
    /// The state that the step restores.
    ExactState target;
    /// Of the state that must hold when the step begins to play, or the own steps' result is left as it is. A long
    /// outline is kept once, not twice, for each step.
    quint64 expected = 0;
    bool matched = false;
    /// The step of the other direction, made by the check and completed by the restoring.
    std::shared_ptr<ExactStep> reverse;
};

namespace {

/// Bit for bit, objects by identity. Two states that differ have the same fingerprint by a chance of one in 2^64.
quint64 fingerprint(const QRectF &frame, const void *shape, const QZBezierPointList &points, bool isClosed)
{
    constexpr quint64 prime = 0x100000001b3;
    quint64 hash = 0xcbf29ce484222325;
    const auto add = [&](quint64 value) { hash = (hash ^ value) * prime; };
    const auto addPoint = [&](QPointF point) {
        add(std::bit_cast<quint64>(point.x()));
        add(std::bit_cast<quint64>(point.y()));
    };
    addPoint(frame.topLeft());
    addPoint({frame.width(), frame.height()});
    add(quint64(quintptr(shape)));
    add(isClosed);
    for (const QZBezierPointPtr &point : points) {
        add(quint64(quintptr(point.get())));
        const BezierGeometry &geometry = point->geometry();
        addPoint(geometry.point);
        addPoint(geometry.q0);
        addPoint(geometry.q1);
        add(point->isCurved());
    }
    return hash;
}

/// From unit coordinates of `from` to those of `to`; on an axis where either has no extent, nothing moves.
Refit refitBetween(const QRectF &from, const QRectF &to)
{
    const auto axis = [](double fromStart, double fromExtent, double toStart, double toExtent) {
        if (fromExtent == 0 || toExtent == 0 || (fromStart == toStart && fromExtent == toExtent))
            return Refit::Axis{};
        return Refit::Axis{(toStart - fromStart) / fromExtent, toExtent / fromExtent};
    };
    return {to, axis(from.x(), from.width(), to.x(), to.width()), axis(from.y(), from.height(), to.y(), to.height())};
}

} // namespace

QZGraphicPath::ExactState QZGraphicPath::exactState() const
{
    ExactState state{frame(), m_shape, m_points, {}, {}, m_isClosed};
    state.geometry.reserve(m_points.size());
    for (const QZBezierPointPtr &point : m_points) {
        state.geometry.push_back(point->geometry());
        state.curved.append(point->isCurved());
    }
    return state;
}

std::shared_ptr<QZGraphicPath::ExactStep> QZGraphicPath::beginExactStep(const ExactState &before)
{
    auto step = std::make_shared<ExactStep>();
    step->target = before;
    recordUndo(this, &QZGraphicPath::applyExactStep, step);
    return step;
}

quint64 QZGraphicPath::exactFingerprint() const
{
    return fingerprint(frame(), m_shape.get(), m_points, m_isClosed);
}

void QZGraphicPath::endExactStep(const std::shared_ptr<ExactStep> &step)
{
    step->expected = exactFingerprint();
    recordUndo(this, &QZGraphicPath::checkExactStep, step);
}

void QZGraphicPath::exactly(const std::function<void()> &edit)
{
    // A drag in progress is a step of its own, before this one.
    finishPointDrag();
    const std::shared_ptr<ExactStep> step = beginExactStep(exactState());
    edit();
    endExactStep(step);
}

void QZGraphicPath::checkExactStep(const std::shared_ptr<ExactStep> &step)
{
    finishPointDrag();
    step->matched = exactFingerprint() == step->expected;
    step->reverse = beginExactStep(exactState());
}

void QZGraphicPath::applyExactStep(const std::shared_ptr<ExactStep> &step)
{
    finishPointDrag();
    const ExactState &target = step->target;
    if (step->matched && m_shape == target.shape && m_points == target.points) {
        m_history->carry(refitBetween(frame(), target.frame));
        setFrame(target.frame);
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            m_points[i]->setGeometry(target.geometry[i]);
            m_points[i]->setIsCurved(target.curved[i]);
        }
        if (m_isClosed != target.isClosed)
            storeIsClosed(target.isClosed);
        Q_EMIT pointsMoved();
    }
    // Both halves play in the same group, the check first.
    if (const std::shared_ptr<ExactStep> reverse = std::exchange(step->reverse, nullptr))
        endExactStep(reverse);
}

EaselControlPoint QZGraphicPath::controlPoint(const QUuid &uuid, QPointF unitPoint, EaselControlPointType type) const
{
    return {uuid, fromUnit(unitPoint, frame()), type, owner()};
}

QList<EaselControlPoint> QZGraphicPath::controlPoints() const
{
    QList<EaselControlPoint> points;
    if (const QZShapeExtended *shape = extendedShape()) {
        for (const QPointF location : shape->controlPointLocations(m_points))
            points.emplace_back(int(points.size()), fromUnit(location, frame()), EaselControlPointType::shapeHandle,
                                owner());
    }
    if (m_shape)
        return points;

    points.reserve(2 * m_points.size());
    for (const QZBezierPointPtr &point : m_points)
        points.append(controlPoint(point->pointUUID(), point->point(), EaselControlPointType::pathPoint));
    for (const auto &midPoint : m_index->midPoints()) {
        const QPointF middle = segmentMiddle(midPoint->leading()->geometry(), midPoint->trailing()->geometry());
        points.append(controlPoint(midPoint->pointUUID(), middle, EaselControlPointType::midPoint));
    }
    return points;
}

QList<EaselControlPoint> QZGraphicPath::relatedPoints(const EaselControlPoint &point) const
{
    if (point.type() != EaselControlPointType::pathPoint)
        return {};
    const std::optional<int> index = m_index->indexOfAnchor(point.uuid());
    if (!index || !m_points[*index]->isCurved())
        return {};
    const QZBezierPoint &anchor = *m_points[*index];
    return {controlPoint(anchor.q0UUID(), anchor.q0(), EaselControlPointType::q0Handle),
            controlPoint(anchor.q1UUID(), anchor.q1(), EaselControlPointType::q1Handle)};
}

void QZGraphicPath::refitAfter(const std::function<void()> &edit)
{
    finishPointDrag();
    m_originalBounds = frame();
    if (!isFitted(outlines().outline(), m_isClosed, m_originalBounds))
        recordLooseFrame();
    edit();
    updateBounds();
}

/// The undo of an edit refits, which cannot bring back a frame that did not fit its outline: that of a stretched level
/// line, an opened figure or a lone point. Yet earlier moves and resizes can be undone only from that very frame.
void QZGraphicPath::recordLooseFrame()
{
    recordUndo(this, &QZGraphicPath::restoreLooseFrame, m_history->parkFrame());
}

/// Needs no inverse: the edit that is played next finds the frame loose, and records it again.
void QZGraphicPath::restoreLooseFrame(const ParkedFrame &loose)
{
    m_originalBounds = frame();
    applyRefit(Refit::toBox(loose.unitBox(), m_originalBounds));
    updateBoundsForRotation();
}

void QZGraphicPath::widenFlatFrame()
{
    const QRectF current = frame();
    if (m_owner && (current.width() == 0 || current.height() == 0))
        applyRefit(Refit::widened(current));
}

void QZGraphicPath::closePath()
{
    exactly([&] { setClosedAndRefit(true); });
}

void QZGraphicPath::setClosedAndRefit(bool closed)
{
    refitAfter([&] {
        recordUndo(this, &QZGraphicPath::setClosedAndRefit, m_isClosed, pathUndoNames::closePath);
        storeIsClosed(closed);
    });
}

std::optional<EaselControlPoint> QZGraphicPath::addPathPointAtMidPoint(const EaselControlPoint &midPoint)
{
    finishPointDrag();
    const ControlPointIndex::MidPoints &midPoints = m_index->midPoints();
    const auto found = std::ranges::find(midPoints, midPoint.uuid(), &QZBezierPoint::pointUUID);
    if (found == midPoints.end())
        return std::nullopt;

    std::optional<EaselControlPoint> added;
    const std::shared_ptr<QZBezierMidPoint> segment = *found;
    exactly([&] { added = insertAtMidPoint(segment); });
    return added;
}

EaselControlPoint QZGraphicPath::insertAtMidPoint(const std::shared_ptr<QZBezierMidPoint> &segment)
{
    BezierGeometry leading = segment->leading()->geometry();
    BezierGeometry trailing = segment->trailing()->geometry();
    segment->setPoint(segmentMiddle(leading, trailing));
    const QZBezierPointPtr point = segment->toPathPoint();
    const EaselControlPoint added = controlPoint(point->pointUUID(), point->point(), EaselControlPointType::pathPoint);

    // With these halved, the two new segments trace the old one.
    leading.q1 -= (leading.q1 - leading.point) / 2.0;
    trailing.q0 -= (trailing.q0 - trailing.point) / 2.0;
    if (segment->leading() == segment->trailing())
        trailing.q1 = leading.q1;

    performInsertion({m_history->park(point, point->geometry()),
                      int(m_points.indexOf(segment->leading())) + 1,
                      {m_history->park(segment->leading(), leading), m_history->park(segment->trailing(), trailing)},
                      pathUndoNames::addPoint});
    return added;
}

std::optional<EaselControlPoint> QZGraphicPath::addPathPointAtPoint(const EaselControlPoint &point)
{
    std::optional<EaselControlPoint> added;
    exactly([&] {
        widenFlatFrame();
        const auto corner = std::make_shared<QZBezierPoint>(toUnit(point.point(), frame()));
        added = controlPoint(corner->pointUUID(), corner->point(), EaselControlPointType::pathPoint);
        performInsertion(
            {m_history->park(corner, corner->geometry()), int(m_points.size()), {}, pathUndoNames::addPoint});
    });
    return added;
}

void QZGraphicPath::removePathPoint(const QUuid &uuid)
{
    if (const std::optional<int> index = m_index->indexOfAnchor(uuid)) {
        exactly([&] { performRemoval({{m_points.at(*index), nullptr}, *index, {}, pathUndoNames::removePoint}); });
    }
}

void QZGraphicPath::performInsertion(const ListEdit &edit)
{
    refitAfter([&] {
        // The host may have shortened the list since this step was registered.
        const int index = std::min(edit.index, int(m_points.size()));
        edit.point.point->setGeometry(*edit.point.geometry);
        recordUndo(this, &QZGraphicPath::performRemoval,
                   ListEdit{{edit.point.point, nullptr}, index, restoreOnCanvas(edit.neighbours), edit.name},
                   edit.name);
        insert(edit.point.point, index);
    });
}

void QZGraphicPath::performRemoval(const ListEdit &edit)
{
    const std::optional<int> index = m_index->indexOfAnchor(edit.point.point->pointUUID());
    if (!index)
        return;
    refitAfter([&] {
        const QZBezierPointPtr point = m_points.at(*index);
        recordUndo(
            this, &QZGraphicPath::performInsertion,
            ListEdit{m_history->park(point, point->geometry()), *index, restoreOnCanvas(edit.neighbours), edit.name},
            edit.name);
        removePathPointAt(*index);
    });
}

void QZGraphicPath::togglePathPoint(const QUuid &uuid)
{
    if (const std::optional<int> index = m_index->indexOfAnchor(uuid))
        togglePathPointAtIndex(*index);
}

void QZGraphicPath::togglePathPointAtIndex(int index)
{
    if (!isValidIndex(m_points, index))
        return;
    exactly([&] {
        const QZBezierPointPtr point = m_points.at(index);
        const BezierGeometry toggled = point->isCurved() ? BezierGeometry::corner(point->point())
                                                         : smoothed(previousPathPoint(index)->point(), point->point(),
                                                                    nextPathPoint(index)->point());
        performToggle(m_history->park(point, toggled));
    });
}

void QZGraphicPath::performToggle(const ParkedPoint &point)
{
    refitAfter([&] {
        recordUndo(this, &QZGraphicPath::performToggle, restoreOnCanvas({point}).first(), pathUndoNames::togglePoint);
        point.point->setIsCurved(!point.point->isCurved());
        Q_EMIT pointsMoved();
    });
}

void QZGraphicPath::startControlPointDrag(const QList<EaselControlPoint> &points)
{
    finishPointDrag();
    if (m_shape) {
        m_draggedShapeHandles = points;
        m_shapeDragStart = {shapeDragState(), frame()};
        return;
    }

    QList<int> dragged;
    for (const EaselControlPoint &point : points) {
        if (const std::optional<int> index = m_index->indexOf(point.uuid()))
            dragged.append(*index);
    }
    std::optional<EaselControlPointType> handle;
    if (points.size() == 1 && points.first().isCurveHandle())
        handle = points.first().type();

    m_pointDragStart = std::make_shared<const ExactState>(exactState());
    widenFlatFrame();
    m_pointDrag = std::make_shared<PointDrag>(m_points, m_isClosed, frame(), sortedIndexes(dragged), handle);
}

void QZGraphicPath::continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    // The local shares keep both alive should an observer end the drag or change the shape.
    if (const std::shared_ptr<PointDrag> drag = m_pointDrag) {
        drag->step(from, to, modifiers);
        setFrame(drag->refit().frame);
        m_originalBounds = drag->startFrame();
        updateBoundsForRotation();
        Q_EMIT pointsMoved();
    } else if (const auto shape = std::dynamic_pointer_cast<QZShapeExtended>(m_shape)) {
        const QPointF location = toUnit(to, m_shapeDragStart.frame);
        for (const EaselControlPoint &handle : QList(m_draggedShapeHandles)) {
            if (handle.index() && shape->updateParameters(location, *handle.index()))
                setAll(shape->points(frame()));
        }
    }
}

void QZGraphicPath::endControlPointDrag()
{
    if (m_shape)
        recordUndo(this, &QZGraphicPath::undoShapeDrag, m_shapeDragStart.state, pathUndoNames::changeShape);
    else
        finishPointDrag();
}

void QZGraphicPath::finishPointDrag()
{
    const std::shared_ptr<PointDrag> drag = std::exchange(m_pointDrag, nullptr);
    const std::shared_ptr<const ExactState> start = std::exchange(m_pointDragStart, nullptr);
    if (!drag)
        return;
    const std::shared_ptr<ExactStep> exact = drag->hasChanged() ? beginExactStep(*start) : nullptr;
    if (drag->hasChanged() && !drag->startedFitted())
        recordLooseFrame();
    m_history->carry(drag->refit());
    if (!drag->hasChanged())
        return;
    ParkedPoints origins;
    for (const auto &[point, geometry] : drag->origins())
        origins.append(m_history->park(point, geometry));
    recordUndo(this, &QZGraphicPath::undoPointDrag, origins, pathUndoNames::moveShape);
    endExactStep(exact);
}

void QZGraphicPath::undoPointDrag(const QList<ParkedPoint> &points)
{
    refitAfter([&] {
        recordUndo(this, &QZGraphicPath::undoPointDrag, restoreOnCanvas(points), pathUndoNames::moveShape);
        Q_EMIT pointsMoved();
    });
}

QList<ParkedPoint> QZGraphicPath::restoreOnCanvas(const QList<ParkedPoint> &points)
{
    Outline restored;
    restored.reserve(m_points.size());
    for (const QZBezierPointPtr &point : std::as_const(m_points)) {
        const auto parked = std::ranges::find(points, point, &ParkedPoint::point);
        restored.push_back(parked != points.end() ? *parked->geometry : point->geometry());
    }
    if (reachesOnCanvas(restored, frame()))
        return m_history->restore(points);
    ParkedPoints kept;
    kept.reserve(points.size());
    for (const ParkedPoint &parked : points)
        kept.append(m_history->park(parked.point, parked.point->geometry()));
    return kept;
}

} // namespace qz
