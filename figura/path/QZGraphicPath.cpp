#include <figura/path/ControlPointIndex.h>
#include <figura/path/OutlineCache.h>
#include <figura/path/PathHistory.h>
#include <figura/path/PathLimits.h>
#include <figura/path/PathUndoNames.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/shapes/QZShape.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>
#include <platform/controls/Formatter.h>

#include <algorithm>
#include <bit>

namespace qz {

/// All that a change of shape replaces.
struct QZGraphicPath::ShapeState
{
    /// Goes back as it is; or, `inPlace`, its parameters go back into the path's own shape of the same kind, by which
    /// earlier undo steps know the path.
    std::shared_ptr<QZShape> shape;
    QRectF frame;
    bool isClosed;
    QZBezierPointList points;
    /// The refit of a path that becomes free rewrites these very points.
    Outline geometry;
    std::shared_ptr<PathHistory> history;
    bool inPlace = false;
};

/// The points that a path was read with, which its shape need not make, and what the shape makes for the same
/// proportions and parameters.
struct QZGraphicPath::ReadPoints
{
    QZBezierPointList points;
    Outline geometry;
    /// With each point's curvedness.
    std::vector<std::pair<BezierGeometry, bool>> made;
};

namespace {

bool sameBits(QPointF a, QPointF b)
{
    return std::bit_cast<quint64>(a.x()) == std::bit_cast<quint64>(b.x())
           && std::bit_cast<quint64>(a.y()) == std::bit_cast<quint64>(b.y());
}

bool sameOutline(const QZBezierPointList &points, const std::vector<std::pair<BezierGeometry, bool>> &made)
{
    return std::ranges::equal(points, made, [](const QZBezierPointPtr &point, const auto &other) {
        const BezierGeometry &geometry = point->geometry();
        return sameBits(geometry.point, other.first.point) && sameBits(geometry.q0, other.first.q0)
               && sameBits(geometry.q1, other.first.q1) && point->isCurved() == other.second;
    });
}

} // namespace

QZGraphicPath::QZGraphicPath(std::shared_ptr<QZShape> shape, QZBezierPointList pathPoints, bool isClosed,
                             QZGraphicPathParent *owner)
    : m_owner(owner)
    , m_shape(std::move(shape))
    , m_points(std::move(pathPoints))
    , m_isClosed(isClosed)
    , m_history(std::make_shared<PathHistory>())
    , m_outlines(std::make_unique<OutlineCache>())
    , m_index(std::make_unique<ControlPointIndex>(*this))
{
    registerKeyPathLink<QZGraphicPath>();
}

QZGraphicPath::QZGraphicPath(QZShapeType type, QZGraphicPathParent *owner)
    : QZGraphicPath(makeShape(type), {}, false, owner)
{
    if (m_shape) {
        m_points = m_shape->points(frame());
        m_isClosed = m_shape->isClosed();
    }
}

QZGraphicPath::~QZGraphicPath() = default;

std::shared_ptr<QZGraphicPath> QZGraphicPath::copy() const
{
    QZBezierPointList points;
    points.reserve(m_points.size());
    for (const QZBezierPointPtr &point : m_points)
        points.append(point->copy());
    auto path =
        std::make_shared<QZGraphicPath>(m_shape ? m_shape->copy() : nullptr, std::move(points), m_isClosed, owner());
    // A copy of the points that were read is as much the copy's own.
    if (m_readPoints && m_points == m_readPoints->points)
        path->m_readPoints = std::make_shared<const ReadPoints>(
            ReadPoints{path->m_points, path->outlines().outline(), m_readPoints->made});
    return path;
}

void QZGraphicPath::setOwner(QZGraphicPathParent *owner)
{
    m_owner = owner;
    QZShapeExtended *shape = extendedShape();
    if (!std::exchange(m_pointsWereRead, false) || !shape)
        return updateShapeForBoundsChange();
    shape->adoptFrame(frame());
    // What the shape would make for these proportions, against which a later change tells when they are back.
    if (shape->dependsOnProportions()) {
        ReadPoints read{m_points, outlines().outline(), {}};
        for (const QZBezierPointPtr &point : shape->copy()->points(frame()))
            read.made.emplace_back(point->geometry(), point->isCurved());
        m_readPoints = std::make_shared<const ReadPoints>(std::move(read));
    }
}

UndoManager *QZGraphicPath::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

double QZGraphicPath::rotation() const
{
    return m_owner ? m_owner->rotation() : 0.0;
}

QRectF QZGraphicPath::frame() const
{
    return m_owner ? m_owner->bounds() : QRectF();
}

void QZGraphicPath::setFrame(const QRectF &frame)
{
    if (m_owner)
        m_owner->setBounds(frame);
}

void QZGraphicPath::setShape(std::shared_ptr<QZShape> shape)
{
    recordShapeState();
    m_shape = std::move(shape);
    if (m_shape) {
        setAll(m_shape->points(frame()));
        // The shape's own undo step restores the flag with everything else.
        storeIsClosed(m_shape->isClosed());
    } else {
        m_originalBounds = frame();
        updateBounds();
    }
    nameShapeChange();
    Q_EMIT shapeChanged();
}

void QZGraphicPath::nameShapeChange()
{
    if (UndoManager *manager = undoManager())
        manager->setActionName(pathUndoNames::changeShape);
}

QZShapeType QZGraphicPath::shapeType() const
{
    return m_shape ? m_shape->type() : QZShapeType::custom;
}

void QZGraphicPath::setShapeType(QZShapeType type)
{
    if (type != shapeType())
        setShape(makeShape(type));
}

QZShapeExtended *QZGraphicPath::extendedShape() const
{
    return dynamic_cast<QZShapeExtended *>(m_shape.get());
}

void QZGraphicPath::recordShapeState(bool inPlace)
{
    finishPointDrag();
    // A shape that is replaced is kept itself, for the steps before that know it. One that is changed in place is
    // kept as a copy.
    std::shared_ptr<QZShape> shape = inPlace ? m_shape->copy() : m_shape;
    // Earlier steps play only after this state is back, frame and all, so later refits must not carry their places.
    recordUndo(this, &QZGraphicPath::restoreShapeState,
               ShapeState{std::move(shape), frame(), m_isClosed, m_points, outlines().outline(),
                          std::exchange(m_history, std::make_shared<PathHistory>()), inPlace});
}

void QZGraphicPath::restoreShapeState(const ShapeState &state)
{
    const bool inPlace = state.inPlace && m_shape && state.shape && m_shape->type() == state.shape->type();
    recordShapeState(inPlace);
    if (inPlace)
        m_shape->assign(*state.shape);
    else
        m_shape = state.inPlace && state.shape ? state.shape->copy() : state.shape;
    m_history = state.history;
    setFrame(state.frame);
    putBackPoints(state);
    nameShapeChange();
    Q_EMIT shapeChanged();
}

void QZGraphicPath::putBackPoints(const ShapeState &state)
{
    for (qsizetype i = 0; i < state.points.size(); ++i)
        state.points[i]->setGeometry(state.geometry[i]);
    setAll(state.points);
    storeIsClosed(state.isClosed);
}

std::shared_ptr<const QZGraphicPath::ShapeState> QZGraphicPath::shapeDragState() const
{
    return std::make_shared<const ShapeState>(
        ShapeState{m_shape->copy(), frame(), m_isClosed, m_points, outlines().outline(), nullptr, true});
}

void QZGraphicPath::undoShapeDrag(const std::shared_ptr<const ShapeState> &start)
{
    if (!start)
        return;
    // The start stays as it is, for an end of the drag that is registered again.
    ShapeState state = *start;
    state.history = m_history;
    restoreShapeState(state);
}

void QZGraphicPath::setIsClosed(bool closed)
{
    recordUndo(this, &QZGraphicPath::setIsClosed, m_isClosed, pathUndoNames::closePath);
    storeIsClosed(closed);
}

void QZGraphicPath::storeIsClosed(bool closed)
{
    m_isClosed = closed;
    m_outlines->invalidate();
    m_index->invalidate();
    Q_EMIT isClosedChanged();
}

QZBezierPointPtr QZGraphicPath::previousPathPoint(int index) const
{
    return index > 0 ? m_points[index - 1] : m_isClosed ? m_points.last() : m_points.first();
}

QZBezierPointPtr QZGraphicPath::nextPathPoint(int index) const
{
    return index + 1 < m_points.size() ? m_points[index + 1] : m_isClosed ? m_points.first() : m_points.last();
}

QList<std::shared_ptr<QZBezierMidPoint>> QZGraphicPath::pathMidPoints() const
{
    QList<std::shared_ptr<QZBezierMidPoint>> midPoints;
    midPoints.reserve(m_points.size());
    for (int i = m_isClosed ? 0 : 1; i < m_points.size(); ++i) {
        const QZBezierPointPtr leading = previousPathPoint(i);
        const QPointF middle = segmentMiddle(leading->geometry(), m_points[i]->geometry());
        midPoints.append(std::make_shared<QZBezierMidPoint>(middle, leading, m_points[i]));
    }
    return midPoints;
}

void QZGraphicPath::changePoints(const ListChange &change, const std::function<void()> &mutate)
{
    finishPointDrag();
    Q_EMIT pathPointsAboutToChange(change);
    mutate();
    m_outlines->invalidate();
    m_index->invalidate();
    Q_EMIT pathPointsChanged(change);
}

void QZGraphicPath::setAll(QZBezierPointList pathPoints)
{
    changePoints({}, [&] { m_points = std::move(pathPoints); });
}

void QZGraphicPath::insert(QZBezierPointPtr pathPoint, int at)
{
    changePoints({ListChange::Kind::insertion, {at}}, [&] { m_points.insert(at, std::move(pathPoint)); });
}

void QZGraphicPath::insert(const QZBezierPointList &pathPoints, const QList<int> &at)
{
    if (at.isEmpty())
        return;
    const QList<int> indexes = sortedIndexes(at);
    // The copy is for a caller who passes pathPoints() itself.
    changePoints({ListChange::Kind::insertion, indexes},
                 [&, points = pathPoints] { insertAtIndexes(m_points, points, indexes); });
}

void QZGraphicPath::removePathPointAt(int index)
{
    removePathPoints({index});
}

void QZGraphicPath::removePathPoints(const QList<int> &at)
{
    if (!at.isEmpty())
        changePoints({ListChange::Kind::removal, sortedIndexes(at)}, [&] { removeAtIndexes(m_points, at); });
}

void QZGraphicPath::replacePathPoint(int at, QZBezierPointPtr with)
{
    replacePathPoints({at}, {std::move(with)});
}

void QZGraphicPath::replacePathPoints(const QList<int> &at, const QZBezierPointList &with)
{
    if (at.isEmpty())
        return;
    const QList<int> indexes = sortedIndexes(at);
    changePoints({ListChange::Kind::replacement, indexes}, [&, points = with] {
        for (qsizetype i = 0; i < std::min(indexes.size(), points.size()); ++i)
            m_points[indexes[i]] = points[i];
    });
}

void QZGraphicPath::removeAllPathPoints()
{
    setAll({});
}

void QZGraphicPath::reversePoints()
{
    // Undo steps find their points again by index and put back handles by side, so a reversal must be undone before
    // any step that was registered ahead of it.
    if (UndoManager *manager = undoManager(); manager && manager->isUndoRegistrationEnabled()) {
        manager->registerUndo(this, [](QZGraphicPath &path) { path.reversePoints(); });
        manager->setActionName(pathUndoNames::reversePath);
    }
    changePoints({}, [this] {
        std::ranges::reverse(m_points);
        for (const QZBezierPointPtr &point : std::as_const(m_points))
            point->setGeometry({point->point(), point->q1(), point->q0()});
    });
}

OutlineCache &QZGraphicPath::outlines() const
{
    return m_outlines->update(m_points, m_isClosed);
}

quint64 QZGraphicPath::revision() const
{
    return outlines().revision();
}

std::optional<QPainterPath> QZGraphicPath::path(const QRectF &rect, bool rotated, double insetBy) const
{
    if (m_points.size() < (insetBy == 0 ? 2 : 3) || rect.isNull() || !isFinite(rect) || !std::isfinite(insetBy))
        return std::nullopt;
    QTransform placement = QTransform::fromTranslate(rect.x(), rect.y());
    if (rotated)
        placement *= rotationTransformForBounds(rect);
    return outlines().path(rect.size(), insetBy, placement);
}

QTransform QZGraphicPath::rotationTransformForBounds(const QRectF &rect) const
{
    return rotationAbout(centreOf(rect), flippedDegreeAngle(rotation()));
}

void QZGraphicPath::updateShapeForBoundsChange()
{
    QZShapeExtended *shape = extendedShape();
    if (!shape || !shape->needToUpdatePointsForBoundsChange(frame()))
        return;
    QZBezierPointList made = shape->points(frame());
    // Proportions and parameters that are those of the points that were read, as the undo of a change of the frame
    // brings back, give those points back: none of the owner's undo steps knows of the path's points.
    if (const std::shared_ptr<const ReadPoints> read = m_readPoints; read && sameOutline(made, read->made)) {
        for (qsizetype i = 0; i < read->points.size(); ++i)
            read->points[i]->setGeometry(read->geometry[i]);
        made = read->points;
    }
    setAll(std::move(made));
}

void QZGraphicPath::updateBounds()
{
    finishPointDrag();
    if (m_points.size() < 2 || m_originalBounds.isNull()) {
        setFrame(frame());
        return;
    }
    applyRefit(Refit::toOutline(outlines().outline(), m_isClosed, m_originalBounds));
    updateBoundsForRotation();
}

void QZGraphicPath::applyRefit(const Refit &refit)
{
    m_history->carry(refit);
    for (const QZBezierPointPtr &point : QZBezierPointList(m_points))
        point->setGeometry(refit.map(point->geometry()));
    setFrame(refit.frame);
    Q_EMIT pointsMoved();
}

void QZGraphicPath::updateBoundsForRotation()
{
    // The element turns about its centre, which has moved with the frame.
    const QRectF current = frame();
    const QPointF centreMove = centreOf(current) - centreOf(m_originalBounds);
    setFrame(current.translated(rotationAbout({}, flippedDegreeAngle(rotation())).map(centreMove) - centreMove));
}

QList<EaselElementParameter> QZGraphicPath::popoverParameters() const
{
    const QZShapeExtended *shape = extendedShape();
    return shape ? shape->popoverParameters() : QList<EaselElementParameter>();
}

void QZGraphicPath::popoverParameterChanged(const EaselElementParameter &parameter)
{
    // Every parameter of a shape is a count of its sides or tips, and a count beyond these could not be read again.
    if (parameter.value < 0 || parameter.value > largestShapeCount)
        return;
    QZShapeExtended *shape = extendedShape();
    if (!shape)
        return;
    // The canvas undoes a change by setting the value back, where remaking the points from the shape would lose the
    // ones that were read.
    const bool continues =
        m_parameterStart && m_parameterStart->key == parameter.key && m_parameterStart->left == exactFingerprint();
    if (!continues) {
        const QList<EaselElementParameter> held = shape->popoverParameters();
        const auto found = std::ranges::find(held, parameter.key, &EaselElementParameter::key);
        if (found == held.end())
            return;
        m_parameterStart = ParameterStart{shapeDragState(), parameter.key, found->value, 0};
    }
    if (continues && parameter.value == m_parameterStart->value) {
        // In place, for the undo steps that know this shape.
        shape->assign(*m_parameterStart->state->shape);
        putBackPoints(*m_parameterStart->state);
        Q_EMIT shapeChanged();
    } else if (shape->popoverParameterChanged(parameter)) {
        setAll(shape->points(frame()));
    }
    m_parameterStart->left = exactFingerprint();
}

QString QZGraphicPath::popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel,
                                               double unitRatio) const
{
    const QRectF bounds = frame();
    const QRectF shown(bounds.x() / unitRatio, bounds.y() / unitRatio, std::abs(bounds.width() / unitRatio),
                       std::abs(bounds.height() / unitRatio));
    const auto length = [&](double value) -> QString { return fixedPoint(value, 0) + unitLabel; };

    switch (operation) {
    case EaselElementOperationType::hover:
        break;
    case EaselElementOperationType::move:
        return QStringLiteral("x: %1  y: %2").arg(length(shown.x()), length(shown.y()));
    case EaselElementOperationType::resize:
        if (const auto text = m_shape ? m_shape->popoverText(shown, unitLabel) : std::nullopt)
            return *text;
        return QStringLiteral("w: %1  h: %2").arg(length(shown.width()), length(shown.height()));
    case EaselElementOperationType::rotate:
        return fixedPoint(rotation(), 1) + u'\u00B0';
    case EaselElementOperationType::closePath:
        return QStringLiteral("Close Path");
    case EaselElementOperationType::controlPointDrag:
        if (const QZShapeExtended *shape = extendedShape())
            return shape->popoverTextForControlPointChange(0).value_or(QString());
        break;
    }
    return {};
}

} // namespace qz
