#pragma once

#include <easel/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
EASEL_EXPORT const Bundle &easelBundle();

/// The library's logging category.
EASEL_EXPORT const QLoggingCategory &lcEasel();

} // namespace qz
