#pragma once

#include <platform/Export.h>

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <vector>

namespace qz {

/// Keeps a subscription alive: no call arrives once it has been reset or destroyed, which its own handler may do.
class PLATFORM_EXPORT Observation
{
public:
    Observation() = default;
    /// Takes over a connection: `Observation o = connect(...)`.
    Observation(QMetaObject::Connection connection);
    /// The subscription lasts as long as `state`, whose deleter ends it.
    explicit Observation(std::shared_ptr<void> state);

    Observation(Observation &&) = default;
    Observation &operator=(Observation &&) = default;

    void reset() { m_state.reset(); }
    explicit operator bool() const { return m_state.use_count() != 0; }

private:
    std::shared_ptr<void> m_state;
};

using Observations = std::vector<Observation>;

} // namespace qz
