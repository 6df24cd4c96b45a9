#pragma once

#include <outside/sundry/Export.h>

#include <QStringList>

/// File-name extensions, in lower case and without the dot. No extension is in two lists.
namespace qz::QZFileTypes {

SUNDRY_EXPORT const QStringList &imageFileTypes();
SUNDRY_EXPORT const QStringList &videoFileTypes();
SUNDRY_EXPORT const QStringList &audioFileTypes();

} // namespace qz::QZFileTypes
