#pragma once

#include <QPainterPath>
#include <QPointF>

#include <cmath>

namespace qz::test {

/// A star of `corners` corners about `centre`, upright, the first and every other corner `outer` from it and the rest
/// `inner`.
inline QPainterPath star(QPointF centre, double outer, double inner, int corners)
{
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * i / corners;
        const QPointF corner = centre + (i % 2 ? inner : outer) * QPointF(std::sin(angle), -std::cos(angle));
        i == 0 ? path.moveTo(corner) : path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

} // namespace qz::test
