#pragma once

#include <figura/Export.h>
#include <figura/path/BezierGeometry.h>
#include <outside/wireform/Forward.h>
#include <platform/Identity.h>

#include <QList>

#include <memory>

namespace qz {

class QZBezierPoint;
class QZBezierPointProperties;

using QZBezierPointPtr = std::shared_ptr<QZBezierPoint>;
using QZBezierPointList = QList<QZBezierPointPtr>;

/// One point of an outline: an anchor with two cubic handles, in unit coordinates of the element's frame. Each of the
/// three has a fixed identity, under which the canvas selects and drags it. Two points are equal only as objects.
class FIGURA_EXPORT QZBezierPoint
{
public:
    QZBezierPoint(const BezierGeometry &geometry, bool isCurved, const QUuid &pointUUID = makeUuid(),
                  const QUuid &q0UUID = makeUuid(), const QUuid &q1UUID = makeUuid());
    /// A corner.
    explicit QZBezierPoint(QPointF point);
    /// A curve point.
    QZBezierPoint(QPointF point, QPointF q0, QPointF q1);
    virtual ~QZBezierPoint();
    Q_DISABLE_COPY_MOVE(QZBezierPoint)

    /// Identities are not stored: a point that is read gets new ones.
    static QZBezierPointPtr fromProtoData(const wire::Graphics_Path_BezierPoint &message);
    virtual wire::Graphics_Path_BezierPoint protoData() const;

    /// The same geometry and curve flag under new identities.
    virtual QZBezierPointPtr copy() const;
    virtual void copyProperties(const QZBezierPoint &from);

    QPointF point() const { return m_geometry.point; }
    void setPoint(QPointF point);
    /// The incoming handle: the second control point of the segment that ends here.
    QPointF q0() const { return m_geometry.q0; }
    void setQ0(QPointF q0);
    /// The outgoing handle: the first control point of the segment that starts here.
    QPointF q1() const { return m_geometry.q1; }
    void setQ1(QPointF q1);

    const BezierGeometry &geometry() const { return m_geometry; }
    void setGeometry(const BezierGeometry &geometry);

    /// Whether the user is offered the handles. The outline follows them either way.
    bool isCurved() const { return m_isCurved; }
    void setIsCurved(bool curved);

    QUuid pointUUID() const { return m_pointUUID; }
    QUuid q0UUID() const { return m_q0UUID; }
    QUuid q1UUID() const { return m_q1UUID; }

    /// The point's signals and key paths. Made on first use, because outlines have many points and few observers.
    QZBezierPointProperties *properties();

    /// Grows whenever any point moves: while it stands still, nothing computed from points is stale.
    static quint64 moveCount();

private:
    BezierGeometry m_geometry;
    bool m_isCurved;
    const QUuid m_pointUUID;
    const QUuid m_q0UUID;
    const QUuid m_q1UUID;
    std::unique_ptr<QZBezierPointProperties> m_properties;
};

} // namespace qz
