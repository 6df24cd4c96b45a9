#pragma once

#include <loupe/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
LOUPE_EXPORT const Bundle &loupeBundle();

Q_DECLARE_LOGGING_CATEGORY(lcLoupe)

} // namespace qz
