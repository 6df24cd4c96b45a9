#pragma once

#include <platform/Rect.h>

#include <QTransform>

namespace qz {

/// Turns clockwise on screen, like QPainter::rotate(). The identity for an angle or a centre that is not finite, as a
/// stored one may be.
inline QTransform rotationAbout(const QPointF &center, double degrees)
{
    if (degrees == 0 || !std::isfinite(degrees) || !isFinite(center))
        return {};
    return QTransform::fromTranslate(center.x(), center.y()).rotate(degrees).translate(-center.x(), -center.y());
}

} // namespace qz
