#pragma once

#include <outside/sundry/Export.h>

#include <QImage>

namespace qz {

/// An operation on a whole picture, supplied by the host.
class SUNDRY_EXPORT QZImageFilter
{
public:
    virtual ~QZImageFilter();

    virtual QImage filteredImage(const QImage &image) = 0;
};

/// Opaque where `image` is transparent and the reverse, with the colours left as they are.
SUNDRY_EXPORT QImage invertedAlphaMask(const QImage &image);

} // namespace qz
