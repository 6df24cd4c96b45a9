/*
 * Ties the observable face to its point by reference.
 */
#include <figura/path/QZBezierPointProperties.h>

namespace qz {

QZBezierPointProperties::QZBezierPointProperties(QZBezierPoint &point)
    : m_point(point)
{}

} // namespace qz
