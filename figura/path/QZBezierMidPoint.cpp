#include <figura/path/QZBezierMidPoint.h>

namespace qz {

namespace {

QPointF halfway(QPointF from, QPointF to)
{
    return from + (to - from) / 2.0;
}

} // namespace

QZBezierMidPoint::QZBezierMidPoint(QPointF point, QZBezierPointPtr leading, QZBezierPointPtr trailing)
    : QZBezierPoint(point)
    , m_leading(std::move(leading))
    , m_trailing(std::move(trailing))
{}

QZBezierPointPtr QZBezierMidPoint::copy() const
{
    auto copy = std::make_shared<QZBezierMidPoint>(point(), m_leading, m_trailing);
    copy->copyProperties(*this);
    return copy;
}

void QZBezierMidPoint::copyProperties(const QZBezierPoint &from)
{
    if (dynamic_cast<const QZBezierMidPoint *>(&from))
        QZBezierPoint::copyProperties(from);
}

// In one coordinate, anchors 0 and 8 with handles 2 and 6 give first 1, middle 4 and last 7, hence
// the handles 2.5 and 5.5.
std::pair<QPointF, QPointF> QZBezierMidPoint::arcControlPoints() const
{
    const QPointF first = halfway(m_leading->point(), m_leading->q1());
    const QPointF middle = halfway(m_leading->q1(), m_trailing->q0());
    const QPointF last = halfway(m_trailing->q0(), m_trailing->point());
    return {halfway(first, middle), halfway(middle, last)};
}

QZBezierPointPtr QZBezierMidPoint::toPathPoint() const
{
    auto geometry = BezierGeometry::corner(point());
    const bool curved = m_leading->isCurved() || m_trailing->isCurved();
    if (curved)
        std::tie(geometry.q0, geometry.q1) = arcControlPoints();
    // The anchor keeps its identity; the handles get new ones.
    return std::make_shared<QZBezierPoint>(geometry, curved, pointUUID());
}

} // namespace qz
