/*
 * Keeps a point's geometry and curve flag, and reports geometry writes in two ways: through a
 * counter shared by all points, and through signals if the observable face has been made. Each
 * write stores first, then counts, then signals, so a slot that reads back finds the new value and
 * the raised count.
 */
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZBezierPointProperties.h>
#include <platform/Rect.h>

#include <atomic>

namespace qz {

namespace {

// A move in one path also makes results computed from another look stale. Relaxed order is enough
// for the count itself, but it publishes no other data between threads.
std::atomic<quint64> moves{1};

void countMove()
{
    moves.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

QZBezierPoint::QZBezierPoint(const BezierGeometry &geometry, bool isCurved, const QUuid &pointUUID, const QUuid &q0UUID,
                             const QUuid &q1UUID)
    : m_geometry(geometry)
    , m_isCurved(isCurved)
    , m_pointUUID(pointUUID)
    , m_q0UUID(q0UUID)
    , m_q1UUID(q1UUID)
{}

QZBezierPoint::QZBezierPoint(QPointF point)
    : QZBezierPoint(BezierGeometry::corner(point), false)
{}

QZBezierPoint::QZBezierPoint(QPointF point, QPointF q0, QPointF q1)
    : QZBezierPoint(BezierGeometry{point, q0, q1}, true)
{}

// Defined here because unique_ptr needs the complete properties type, which the header only
// declares.
QZBezierPoint::~QZBezierPoint() = default;

QZBezierPointPtr QZBezierPoint::copy() const
{
    return std::make_shared<QZBezierPoint>(m_geometry, m_isCurved);
}

void QZBezierPoint::copyProperties(const QZBezierPoint &from)
{
    setGeometry(from.m_geometry);
    setIsCurved(from.m_isCurved);
}

// Moves the anchor alone. With q1 at x 0.4, an anchor going from 0.2 to 0.3 halves that arm;
// setGeometry can move all three together.
void QZBezierPoint::setPoint(QPointF point)
{
    // A value that is not finite is left unstored.
    if (!isFinite(point))
        return;
    m_geometry.point = point;
    countMove();
    if (m_properties)
        Q_EMIT m_properties->pointChanged();
}

void QZBezierPoint::setQ0(QPointF q0)
{
    // A value that is not finite is left unstored.
    if (!isFinite(q0))
        return;
    m_geometry.q0 = q0;
    countMove();
    if (m_properties)
        Q_EMIT m_properties->q0Changed();
}

void QZBezierPoint::setQ1(QPointF q1)
{
    // A value that is not finite is left unstored.
    if (!isFinite(q1))
        return;
    m_geometry.q1 = q1;
    countMove();
    if (m_properties)
        Q_EMIT m_properties->q1Changed();
}

void QZBezierPoint::setGeometry(const BezierGeometry &geometry)
{
    // A value that is not finite is left unstored.
    if (!isFinite(geometry.point) || !isFinite(geometry.q0) || !isFinite(geometry.q1))
        return;
    // All three are stored before the first signal, so a slot on pointChanged already sees the new
    // handles.
    m_geometry = geometry;
    countMove();
    if (m_properties) {
        Q_EMIT m_properties->pointChanged();
        Q_EMIT m_properties->q0Changed();
        Q_EMIT m_properties->q1Changed();
    }
}

void QZBezierPoint::setIsCurved(bool curved)
{
    // Not counted as a move, since the outline does not depend on the flag.
    m_isCurved = curved;
    if (m_properties)
        Q_EMIT m_properties->isCurvedChanged();
}

QZBezierPointProperties *QZBezierPoint::properties()
{
    if (!m_properties)
        m_properties = std::make_unique<QZBezierPointProperties>(*this);
    return m_properties.get();
}

quint64 QZBezierPoint::moveCount()
{
    return moves.load(std::memory_order_relaxed);
}

} // namespace qz
