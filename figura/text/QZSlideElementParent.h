#pragma once

#include <figura/element/QZGraphicElementParent.h>

namespace qz {

/// What a host's document may implement when it holds slide elements.
class FIGURA_EXPORT QZSlideElementParent : public QZGraphicElementParent
{
};

} // namespace qz
