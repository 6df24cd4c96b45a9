/*
 * Ends a subscription through a shared_ptr's deleter, which runs even though the pointer held is
 * null.
 */
#include <platform/Observation.h>

namespace qz {

Observation::Observation(QMetaObject::Connection connection)
    : m_state(nullptr, [connection = std::move(connection)](void *) { QObject::disconnect(connection); })
{}

Observation::Observation(std::shared_ptr<void> state)
    : m_state(std::move(state))
{}

} // namespace qz
