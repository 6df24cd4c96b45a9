/*
 * Forwards reads and writes to the point and holds no value of its own. The point's setter stores
 * the value and then emits the signal on this object, so the setters here emit nothing; doing so
 * would notify twice.
 */
#pragma once

#include <figura/Export.h>
#include <figura/path/QZBezierPoint.h>

#include <QObject>

namespace qz {

/// The observable face of a QZBezierPoint, which owns it. It signals every write, also one made on the point itself.
class FIGURA_EXPORT QZBezierPointProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF point READ point WRITE setPoint NOTIFY pointChanged)
    Q_PROPERTY(QPointF q0 READ q0 WRITE setQ0 NOTIFY q0Changed)
    Q_PROPERTY(QPointF q1 READ q1 WRITE setQ1 NOTIFY q1Changed)
    Q_PROPERTY(bool isCurved READ isCurved WRITE setIsCurved NOTIFY isCurvedChanged)

public:
    explicit QZBezierPointProperties(QZBezierPoint &point);

    QPointF point() const { return m_point.point(); }
    void setPoint(QPointF point) { m_point.setPoint(point); }
    QPointF q0() const { return m_point.q0(); }
    void setQ0(QPointF q0) { m_point.setQ0(q0); }
    QPointF q1() const { return m_point.q1(); }
    void setQ1(QPointF q1) { m_point.setQ1(q1); }
    bool isCurved() const { return m_point.isCurved(); }
    void setIsCurved(bool curved) { m_point.setIsCurved(curved); }

Q_SIGNALS:
    // Emitted even if the stored value equals the old one, but not for a value that is refused as
    // not finite.
    void pointChanged();
    void q0Changed();
    void q1Changed();
    void isCurvedChanged();

private:
    // Stays valid because the point owns this object.
    QZBezierPoint &m_point;
};

} // namespace qz
