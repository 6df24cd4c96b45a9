#pragma once

#include <figura/Export.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPathParent.h>
#include <figura/shapes/QZShapeType.h>
#include <platform/ListChange.h>

#include <QObject>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <optional>

namespace qz {

class ControlPointIndex;
class OutlineCache;
class PathHistory;
class PointDrag;
class QZBezierMidPoint;
class QZShape;
class QZShapeExtended;
struct ParkedFrame;
struct ParkedPoint;
struct Refit;

/// The outline of a graphic element: cubic segments between points, open or closed.
///
/// A shaped path takes its points from a generator; the user edits those of a free path (QZShapeType::custom) one by
/// one. Points are in unit coordinates of the owner's frame, so moving or resizing the owner rewrites none of them.
/// Without an owner the frame reads as the zero rectangle, and nothing is registered for undo.
class FIGURA_EXPORT QZGraphicPath : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qz::QZBezierPointList pathPoints READ pathPoints NOTIFY pathPointsChanged)
    Q_PROPERTY(bool isClosed READ isClosed WRITE setIsClosed NOTIFY isClosedChanged)
    Q_PROPERTY(qz::QZShapeType shapeType READ shapeType WRITE setShapeType NOTIFY shapeChanged)

public:
    /// Stores its arguments as they are.
    QZGraphicPath(std::shared_ptr<QZShape> shape, QZBezierPointList pathPoints, bool isClosed,
                  QZGraphicPathParent *owner = nullptr);
    /// The default shape of that kind; for `custom`, an empty open path.
    explicit QZGraphicPath(QZShapeType type, QZGraphicPathParent *owner = nullptr);
    ~QZGraphicPath() override;

    /// The stored points are taken as they are, not generated again, also when an owner takes the path.
    static std::shared_ptr<QZGraphicPath> fromProtoData(const wire::Graphics_Path &message);
    virtual wire::Graphics_Path protoData() const;

    /// Has its own generator and points, and this path's owner until another takes it. The owner is left untouched.
    std::shared_ptr<QZGraphicPath> copy() const;

    QZGraphicPathParent *owner() const { return m_owner.get(); }
    void setOwner(QZGraphicPathParent *owner);
    virtual UndoManager *undoManager() const;
    virtual double rotation() const;

    /// Null for a free path. A new generator replaces the points; none keeps them and refits the frame to them.
    const std::shared_ptr<QZShape> &shape() const { return m_shape; }
    virtual void setShape(std::shared_ptr<QZShape> shape);
    virtual QZShapeType shapeType() const;
    /// The present kind keeps its parameters.
    virtual void setShapeType(QZShapeType type);

    bool isClosed() const { return m_isClosed; }
    /// Registers undo, but does not refit.
    void setIsClosed(bool closed);
    /// Closes the path and refits the frame to the closing curve; so do its undo and redo.
    void closePath();

    const QZBezierPointList &pathPoints() const { return m_points; }
    /// An end of an open path is its own neighbour.
    virtual QZBezierPointPtr previousPathPoint(int index) const;
    virtual QZBezierPointPtr nextPathPoint(int index) const;

    /// @name Changing the list
    /// None of these registers undo or refits. A single index must lie within the list.
    ///@{
    void setAll(QZBezierPointList pathPoints);
    void insert(QZBezierPointPtr pathPoint, int at);
    void insert(const QZBezierPointList &pathPoints, const QList<int> &at);
    void removePathPointAt(int index);
    void removePathPoints(const QList<int> &at);
    void replacePathPoint(int at, QZBezierPointPtr with);
    void replacePathPoints(const QList<int> &at, const QZBezierPointList &with);
    void removeAllPathPoints();
    /// The same outline, run the other way.
    void reversePoints();
    ///@}

    /// @name Geometry
    ///@{
    /// The outline laid into `rect`, moved inward by `insetBy` (outward if negative), and with `rotated` turned by the
    /// owner's rotation. None for fewer than two points (three with an inset) or a rectangle without any extent.
    virtual std::optional<QPainterPath> path(const QRectF &rect, bool rotated = false, double insetBy = 0) const;
    /// The owner's rotation about the centre of `rect`.
    virtual QTransform rotationTransformForBounds(const QRectF &rect) const;
    /// Changes when the outline in unit coordinates does, and only then. No two paths share a revision.
    quint64 revision() const;

    /// Makes the points again if the shape depends on the frame's proportions and these have changed; registers no
    /// undo. Proportions and parameters that are back to those the path was read with give back the points it was read
    /// with.
    virtual void updateShapeForBoundsChange();

    /// The owner's frame before a change. Set it before calling either of the two functions below.
    QRectF originalBounds() const { return m_originalBounds; }
    void setOriginalBounds(const QRectF &bounds) { m_originalBounds = bounds; }
    /// Makes the owner's frame the box of the outline, without anything moving on screen. A level or upright line
    /// gets a frame one point thick.
    virtual void updateBounds();
    /// Shifts a rotated owner whose frame has changed, so that what stayed put in the frame stays put on screen.
    virtual void updateBoundsForRotation();
    ///@}

    /// @name The owner's answers to the canvas
    /// See EaselElement. The edits refit the frame and register undo; an unknown identity changes nothing.
    ///@{
    /// The anchors and then the mid points of a free path; the handles of a shape. A mid point keeps its identity for
    /// as long as its segment exists.
    QList<EaselControlPoint> controlPoints() const;
    QList<EaselControlPoint> relatedPoints(const EaselControlPoint &point) const;

    /// Splits the segment of a mid point, whose identity the new anchor takes over.
    std::optional<EaselControlPoint> addPathPointAtMidPoint(const EaselControlPoint &midPoint);
    /// Appends a corner at the control point's location.
    std::optional<EaselControlPoint> addPathPointAtPoint(const EaselControlPoint &point);
    void removePathPoint(const QUuid &uuid);
    void togglePathPoint(const QUuid &uuid);
    virtual void togglePathPointAtIndex(int index);

    void startControlPointDrag(const QList<EaselControlPoint> &points);
    /// For a curve handle, Shift snaps to 45 degrees, Alt gives its partner the same length, and Control lets the
    /// partner keep its direction.
    void continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers);
    void endControlPointDrag();

    QList<EaselElementParameter> popoverParameters() const;
    /// A negative count, or one beyond any that a message carries back, is refused and leaves the shape as it is.
    void popoverParameterChanged(const EaselElementParameter &parameter);
    QString popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel,
                                    double unitRatio) const;
    ///@}

Q_SIGNALS:
    void pathPointsAboutToChange(const qz::ListChange &change);
    void pathPointsChanged(const qz::ListChange &change);
    /// An edit, refit or drag has moved points within an unchanged list.
    void pointsMoved();
    void isClosedChanged();
    void shapeChanged();

private:
    friend class PathInternals;

    struct ShapeState;
    /// What a drag of a shape's handles starts from, and its undo puts back: the points too, which need not be those
    /// that the shape makes.
    struct ShapeDragStart
    {
        std::shared_ptr<const ShapeState> state;
        QRectF frame;
    };
    /// Where a change of a shape's parameter started from, which a change back to its value puts back whole while
    /// nothing else has changed the path: the points too, which need not be those that the shape makes.
    struct ParameterStart
    {
        std::shared_ptr<const ShapeState> state;
        QString key;
        int value;
        quint64 left; ///< The path's fingerprint as the last change of the parameter left it.
    };
    struct ListEdit;
    struct ExactState;
    struct ExactStep;

    QRectF frame() const;
    void setFrame(const QRectF &frame);
    OutlineCache &outlines() const;
    QZShapeExtended *extendedShape() const;
    void changePoints(const ListChange &change, const std::function<void()> &mutate);
    void storeIsClosed(bool closed);
    /// `inPlace` keeps a copy of the shape, to be put back into it; otherwise the shape itself, to be put back as the
    /// path's.
    void recordShapeState(bool inPlace = false);
    void nameShapeChange();
    void restoreShapeState(const ShapeState &state);
    void putBackPoints(const ShapeState &state);
    void applyRefit(const Refit &refit);

    void refitAfter(const std::function<void()> &edit);
    void recordLooseFrame();
    void restoreLooseFrame(const ParkedFrame &loose);
    void widenFlatFrame();
    EaselControlPoint controlPoint(const QUuid &uuid, QPointF unitPoint, EaselControlPointType type) const;
    void setClosedAndRefit(bool closed);
    void performInsertion(const ListEdit &edit);
    void performRemoval(const ListEdit &edit);
    void performToggle(const ParkedPoint &point);
    EaselControlPoint insertAtMidPoint(const std::shared_ptr<QZBezierMidPoint> &segment);
    /// New mid points, one for each segment; that of the closing segment comes first. Reached through PathInternals.
    virtual QList<std::shared_ptr<QZBezierMidPoint>> pathMidPoints() const;

    void finishPointDrag();
    void undoPointDrag(const QList<ParkedPoint> &points);
    /// Puts the parked points back, and parks where they were, as PathHistory::restore() does. Beside the largest
    /// double a frame may have come back otherwise than it was, and the points would then leave the canvas: there
    /// they stay where they are.
    QList<ParkedPoint> restoreOnCanvas(const QList<ParkedPoint> &points);
    std::shared_ptr<const ShapeState> shapeDragState() const;
    void undoShapeDrag(const std::shared_ptr<const ShapeState> &start);

    /// Makes the undo of `edit`, which registers steps of its own, give back the state before it exactly, and its
    /// redo the state after it, unless something that registered nothing has changed the path in between. The own
    /// steps, which find points again through refits, still play and keep the places of other steps up to date.
    void exactly(const std::function<void()> &edit);
    ExactState exactState() const;
    quint64 exactFingerprint() const;
    std::shared_ptr<ExactStep> beginExactStep(const ExactState &before);
    void endExactStep(const std::shared_ptr<ExactStep> &step);
    void checkExactStep(const std::shared_ptr<ExactStep> &step);
    void applyExactStep(const std::shared_ptr<ExactStep> &step);

    Weak<QZGraphicPathParent> m_owner;
    std::shared_ptr<QZShape> m_shape;
    QZBezierPointList m_points;
    bool m_isClosed;
    QRectF m_originalBounds;
    std::shared_ptr<PathHistory> m_history;
    /// Until an owner takes the path, whose frame the stored points are then taken to be made for.
    bool m_pointsWereRead = false;
    struct ReadPoints;
    /// Of a shape that makes its points for the frame's proportions.
    std::shared_ptr<const ReadPoints> m_readPoints;

    std::shared_ptr<PointDrag> m_pointDrag;
    std::shared_ptr<const ExactState> m_pointDragStart;
    QList<EaselControlPoint> m_draggedShapeHandles;
    ShapeDragStart m_shapeDragStart;
    std::optional<ParameterStart> m_parameterStart;

    const std::unique_ptr<OutlineCache> m_outlines;
    const std::unique_ptr<ControlPointIndex> m_index;
};

} // namespace qz
