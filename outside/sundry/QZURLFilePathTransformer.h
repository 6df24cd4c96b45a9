#pragma once

#include <QDir>
#include <QUrl>

namespace qz::QZURLFilePathTransformer {

/// A file's address as a path in the desktop's own notation. Any other address is shown whole, without its password.
inline QString transformedValue(const QUrl &url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toDisplayString();
}

} // namespace qz::QZURLFilePathTransformer
