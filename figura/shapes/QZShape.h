#pragma once

#include <easel/element/EaselElementParameter.h>
#include <figura/Export.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/shapes/QZShapeType.h>

#include <QRectF>
#include <QStringList>

namespace qz {

/// The length of the handles of a cubic quarter circle, relative to its radius.
inline constexpr double kappa = 0.5522847498307935;

/// Generates the points of an outline, in unit coordinates of the element's frame.
class FIGURA_EXPORT QZShape
{
public:
    virtual ~QZShape();

    virtual QZShapeType type() const = 0;
    virtual bool isClosed() const;

    /// New points on every call. `frame` is in canvas points.
    virtual QZBezierPointList points(const QRectF &frame) = 0;

    /// The shape's own wording of the size read-out, for a frame in display units; none for the plain text.
    virtual std::optional<QString> popoverText(const QRectF &frame, const QString &unitLabel) const;

    /// A new generator with the same parameters.
    virtual std::shared_ptr<QZShape> copy() const = 0;
    /// Takes the parameters of `other` if it is of the same kind, and is then what a copy of it would be; false, and
    /// nothing changed, otherwise.
    virtual bool assign(const QZShape &other) = 0;
};

/// A generator with handles of its own or with popover parameters. By default it has neither.
class FIGURA_EXPORT QZShapeExtended : public QZShape
{
public:
    /// Whether the points have to be made again for `frame`, because the outline depends on the frame's proportions
    /// and these are not the ones the points were made for.
    virtual bool needToUpdatePointsForBoundsChange(const QRectF &frame) const;
    /// Takes points that it did not make, such as those that were read, as made for `frame`.
    virtual void adoptFrame(const QRectF &frame);
    /// Whether the points that it makes depend on the frame's proportions.
    virtual bool dependsOnProportions() const;

    /// The shape's handles in unit coordinates. A handle's position in the list is its index below.
    virtual QList<QPointF> controlPointLocations(const QZBezierPointList &pathPoints) const;
    virtual std::optional<QString> popoverTextForControlPointChange(int index) const;

    virtual QList<EaselElementParameter> popoverParameters() const;
    /// True if the points have to be made again.
    virtual bool popoverParameterChanged(const EaselElementParameter &parameter);
    /// Applies the drag of a handle to `location`, in unit coordinates. True if the points have to be made again.
    virtual bool updateParameters(QPointF location, int index);

    virtual QStringList observablePropertyKeys() const;
};

} // namespace qz
