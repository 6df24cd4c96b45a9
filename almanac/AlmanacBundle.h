#pragma once

#include <almanac/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
ALMANAC_EXPORT const Bundle &almanacBundle();

Q_DECLARE_LOGGING_CATEGORY(lcAlmanac)

} // namespace qz
