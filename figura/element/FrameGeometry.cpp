#include <figura/element/FrameGeometry.h>
#include <outside/sundry/Geometry.h>

namespace qz {
namespace {

/// A frame without extent says nothing about scale, and must not flatten what it carries for good.
double ratio(double to, double from)
{
    const double quotient = to / from;
    return std::isnormal(quotient) ? quotient : 1;
}

} // namespace

QRectF carriedSource(const QRectF &source, const QRectF &from, const QRectF &to, double rotation,
                     double relativeRotation)
{
    if (exactlyEqual(from.size(), to.size()))
        return source.translated(to.topLeft() - from.topLeft());

    const QRectF before = from.normalized();
    const QRectF after = to.normalized();
    const double offAxis = std::abs(std::fmod(std::round(relativeRotation), 180));
    const double scaleX = ratio(after.width(), before.width());
    const double scaleY = offAxis == 0 || offAxis == 90 ? ratio(after.height(), before.height()) : scaleX;

    const double turn = toRadians(flippedDegreeAngle(rotation));
    const QPointF arm = rotatedAround(source.center(), before.center(), -turn) - before.topLeft();
    const QPointF center = after.topLeft() + QPointF(arm.x() * scaleX, arm.y() * scaleY);

    const QSizeF size = source.normalized().size();
    const QSizeF scale = offAxis == 90 ? QSizeF(scaleY, scaleX) : QSizeF(scaleX, scaleY);
    return centeredOn(rotatedAround(center, after.center(), turn),
                      {size.width() * scale.width(), size.height() * scale.height()});
}

QSizeF proportionalSize(const QSizeF &size, double width)
{
    constexpr double minimumHeight = 1;
    if (size.isEmpty())
        return {width, size.height()};
    const double height = size.height() * (width / size.width());
    if (height < minimumHeight)
        return {size.width() * (minimumHeight / size.height()), minimumHeight};
    return {width, height};
}

} // namespace qz
