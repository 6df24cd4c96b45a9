#pragma once

#include <easel/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
EASEL_EXPORT const Bundle &easelBundle();

Q_DECLARE_LOGGING_CATEGORY(lcEasel)

} // namespace qz
