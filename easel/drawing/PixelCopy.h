#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

namespace qz {

/// Copies into each of `pixels` of `to` the pixel `offset` before it in `from`, an image of the same format, as far as
/// both images reach, and answers false, having copied nothing, where it cannot write to `to` without parting it from a
/// painter that paints on it. A painter that draws `from` there, opaque, one pixel to one, leaves the same pixels, and
/// for a few small parts costs several times as much: it goes through every span of each part on its own.
bool copyPixels(const QImage &from, QImage &to, const QRegion &pixels, QPoint offset = {});

/// Sets each of `pixels` of `to` to `opaque`, a colour without transparency, as far as the image reaches, and answers
/// false, having set nothing, for an image of another format than 32-bit RGB or one that it cannot write to without
/// parting it from a painter that paints on it. A fill of that colour without antialiasing over whole pixels leaves the
/// same pixels.
bool fillPixels(QImage &to, const QRegion &pixels, QRgb opaque);

} // namespace qz
