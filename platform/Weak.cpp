/*
 * Hands out a token, made on first request, whose weak references expire with the object or
 * earlier.
 */
#include <platform/Weak.h>

namespace qz {

Trackable::~Trackable() = default;

std::weak_ptr<const void> Trackable::lifetime() const
{
    if (!m_token && !m_expired)
        m_token = std::make_shared<char>();
    return m_token;
}

void Trackable::expireWeakReferences()
{
    m_expired = true;
    m_token.reset();
}

} // namespace qz
