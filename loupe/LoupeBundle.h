#pragma once

#include <loupe/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
LOUPE_EXPORT const Bundle &loupeBundle();

/// The library's logging category.
LOUPE_EXPORT const QLoggingCategory &lcLoupe();

} // namespace qz
