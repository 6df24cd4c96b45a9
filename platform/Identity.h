#pragma once

#include <platform/Export.h>

#include <QUuid>

namespace qz {

/// A new identity, unique across processes. Far cheaper than QUuid::createUuid(), and predictable: not for secrets.
PLATFORM_EXPORT QUuid makeUuid();

} // namespace qz
