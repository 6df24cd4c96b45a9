/*
 * Builds points that refer to their element weakly, so that holding a point does not keep the
 * element alive, and hands out the shared corner identities. Each of those is made at its first
 * request and differs from one run to the next, so it is of no use in saved data.
 */
#include <easel/element/EaselControlPoint.h>
#include <easel/element/EaselElement.h>
#include <platform/Identity.h>

namespace qz {

QUuid EaselControlPoint::topLeftUUID()
{
    static const QUuid uuid = QUuid::createUuid();
    return uuid;
}

QUuid EaselControlPoint::topRightUUID()
{
    static const QUuid uuid = QUuid::createUuid();
    return uuid;
}

QUuid EaselControlPoint::bottomLeftUUID()
{
    static const QUuid uuid = QUuid::createUuid();
    return uuid;
}

QUuid EaselControlPoint::bottomRightUUID()
{
    static const QUuid uuid = QUuid::createUuid();
    return uuid;
}

EaselControlPoint::EaselControlPoint(const QUuid &uuid, QPointF point, EaselControlPointType type,
                                     EaselElement *element)
    : m_uuid(uuid)
    , m_point(point)
    , m_type(type)
    , m_element(element)
{}

EaselControlPoint::EaselControlPoint(int index, QPointF point, EaselControlPointType type, EaselElement *element)
    : EaselControlPoint(makeUuid(), point, type, element)
{
    // Set here because a delegating constructor cannot also initialise members.
    m_index = index;
}

EaselElement *EaselControlPoint::element() const
{
    return m_element.get();
}

void EaselControlPoint::setElement(EaselElement *element)
{
    m_element = element;
}

} // namespace qz
