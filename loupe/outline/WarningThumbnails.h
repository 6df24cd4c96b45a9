#pragma once

#include <QImage>
#include <QList>

namespace qz {

/// `thumbnail` darkened, with the missing-media badge in its middle wherever it is opaque.
QImage actionThumbnailWithWarningIcon(const QImage &thumbnail);

/// `thumbnail` taken as equal vertical slices, one for each child, with those of invalid children darkened and badged.
QImage cueThumbnailWithWarningIcons(const QImage &thumbnail, const QList<bool> &childValidity);

} // namespace qz
