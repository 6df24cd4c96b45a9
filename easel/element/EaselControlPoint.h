#pragma once

#include <easel/Export.h>
#include <platform/RawValue.h>
#include <platform/Weak.h>

#include <QPointF>
#include <QUuid>

#include <optional>

namespace qz {

class EaselElement;

enum class EaselControlPointType {
    pathPoint = 0, ///< An anchor of the outline.
    midPoint,      ///< The middle of a segment, offered for inserting an anchor.
    q0Handle,      ///< The incoming curve handle of an anchor.
    q1Handle,      ///< The outgoing curve handle of an anchor.
    shapeHandle,   ///< Edits a parameter of a parametric shape; identified by its index.
    cornerPin,     ///< A corner of a corner-pinning quadrilateral.
};

constexpr std::optional<EaselControlPointType> controlPointTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, EaselControlPointType::cornerPin);
}

/// One editable point that an element offers the canvas. It is a snapshot: the element recognises it later by its
/// identity (a shape handle by its index), wherever the point has moved meanwhile.
class EASEL_EXPORT EaselControlPoint
{
public:
    /// Radius and outline width of the point's mark, in screen points.
    static constexpr double radius = 3.5;
    static constexpr double strokeWidth = 0.5;

    /// The identities of the corners of a corner-pinning quadrilateral, fixed for the life of the process.
    static QUuid topLeftUUID();
    static QUuid topRightUUID();
    static QUuid bottomLeftUUID();
    static QUuid bottomRightUUID();

    EaselControlPoint(const QUuid &uuid, QPointF point, EaselControlPointType type, EaselElement *element);
    /// A point identified by its position among the element's points of its kind. It gets a fresh uuid().
    EaselControlPoint(int index, QPointF point, EaselControlPointType type, EaselElement *element);

    QUuid uuid() const { return m_uuid; }
    std::optional<int> index() const { return m_index; }

    /// In canvas points, before the element's rotation is applied.
    QPointF point() const { return m_point; }
    void setPoint(QPointF point) { m_point = point; }

    EaselControlPointType type() const { return m_type; }
    void setType(EaselControlPointType type) { m_type = type; }
    bool isCurveHandle() const
    {
        return m_type == EaselControlPointType::q0Handle || m_type == EaselControlPointType::q1Handle;
    }

    /// Null once the element has gone.
    EaselElement *element() const;
    void setElement(EaselElement *element);

    /// Compares identities, not locations.
    friend bool operator==(const EaselControlPoint &a, const EaselControlPoint &b) { return a.m_uuid == b.m_uuid; }

private:
    QUuid m_uuid;
    QPointF m_point;
    EaselControlPointType m_type;
    Weak<EaselElement> m_element;
    std::optional<int> m_index;
};

} // namespace qz
