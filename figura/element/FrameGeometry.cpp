#include <figura/element/FrameGeometry.h>
#include <outside/sundry/Geometry.h>

#include <cmath>

namespace qz {
namespace {

/// Beyond this a change of frame says nothing sensible about scale: one side is as good as without extent, such as
/// the sliver that a refit widens to a point.
constexpr double largestScale = 1e6;

/// A frame without extent says nothing about scale, and must not flatten what it carries for good, nor blow it up.
double ratio(double to, double from)
{
    const double quotient = to / from;
    return std::isnormal(quotient) && quotient <= largestScale && quotient >= 1 / largestScale ? quotient : 1;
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
    QPointF center = after.topLeft() + QPointF(arm.x() * scaleX, arm.y() * scaleY);

    const bool across = offAxis == 90;
    const QSizeF size = source.normalized().size();
    const QSizeF scale = across ? QSizeF(scaleY, scaleX) : QSizeF(scaleX, scaleY);
    QSizeF carried(size.width() * scale.width(), size.height() * scale.height());

    // Media that was as flat as the frame has no scale to keep: it spreads over the frame again once that has an
    // extent.
    const QSizeF growth = after.size() - before.size();
    const bool flatAlongX = before.width() == 0 && (across ? size.height() : size.width()) == 0;
    const bool flatAlongY = before.height() == 0 && (across ? size.width() : size.height()) == 0;
    if (flatAlongX)
        center.rx() += growth.width() / 2;
    if (flatAlongY)
        center.ry() += growth.height() / 2;
    if (flatAlongX)
        (across ? carried.rheight() : carried.rwidth()) = after.width();
    if (flatAlongY)
        (across ? carried.rwidth() : carried.rheight()) = after.height();
    return centeredOn(rotatedAround(center, after.center(), turn), carried);
}

QSizeF proportionalSize(const QSizeF &size, double width)
{
    constexpr double minimumHeight = 1;
    // Floored, a width that is not finite would become a finite size, and so an edit stored where it must be refused.
    if (size.isEmpty() || !std::isfinite(width))
        return {width, size.height()};
    const double height = size.height() * (width / size.width());
    if (height < minimumHeight)
        return {size.width() * (minimumHeight / size.height()), minimumHeight};
    return {width, height};
}

} // namespace qz
