#pragma once

#include <figura/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
FIGURA_EXPORT const Bundle &figuraBundle();

Q_DECLARE_LOGGING_CATEGORY(lcFigura)

} // namespace qz
