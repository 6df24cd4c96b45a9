#pragma once

#include <figura/Export.h>
#include <platform/Bundle.h>

#include <QLoggingCategory>

namespace qz {

/// The library's images and texts.
FIGURA_EXPORT const Bundle &figuraBundle();

/// The library's logging category.
FIGURA_EXPORT const QLoggingCategory &lcFigura();

} // namespace qz
