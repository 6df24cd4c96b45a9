#pragma once

#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
const Bundle &almanacBundle();

Q_DECLARE_LOGGING_CATEGORY(lcAlmanac)

} // namespace qz
