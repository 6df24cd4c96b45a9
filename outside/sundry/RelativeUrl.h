#pragma once

#include <outside/sundry/Export.h>

#include <QUrl>

#include <optional>

namespace qz {

/// The location of `path` as seen from the folder `base`, which need not end in a slash. The path is a plain file
/// path: `#`, `?` and `%` stand for themselves.
SUNDRY_EXPORT QUrl resolvedUrl(const QString &path, const QUrl &base);

/// The path that resolvedUrl() turns back into `url`; none where there is no such path, as for another host or drive.
SUNDRY_EXPORT std::optional<QString> relativePath(const QUrl &url, const QUrl &base);

} // namespace qz
