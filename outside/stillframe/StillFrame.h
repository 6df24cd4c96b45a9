#pragma once

#include <outside/stillframe/Export.h>

#include <QImage>
#include <QUrl>

namespace qz {

/// The first frame of a local video file, opaque or with the video's own alpha, stretched to exactly `size`.
/// Null for a remote address, for a file that holds no decodable picture, and for a size that is empty or beyond
/// QImageReader::allocationLimit(). A file that only points at other files, such as a playlist, is not followed.
STILLFRAME_EXPORT QImage stillFrame(const QUrl &url, QSize size);

/// stillFrame(), or with `fallbackToIcon` a film icon of that size for a file that exists but gives no frame.
STILLFRAME_EXPORT QImage imageWithPreviewOfFile(const QUrl &url, QSize size, bool fallbackToIcon);

} // namespace qz
