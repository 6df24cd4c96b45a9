/*
 * Holds the helpers that the generators share: two build lists of points in the unit square, two
 * word the read-outs, and two carry a count to and from the popover. None keeps any state, so a
 * shape passes in its own parameters on every call.
 */
#include <figura/shapes/CatalogueShape.h>
#include <outside/sundry/Geometry.h>
#include <platform/controls/Formatter.h>

namespace qz {

QZBezierPointList cornerPoints(std::initializer_list<QPointF> anchors)
{
    QZBezierPointList points;
    points.reserve(std::ssize(anchors));
    for (const QPointF anchor : anchors)
        points.append(std::make_shared<QZBezierPoint>(anchor));
    return points;
}

QZBezierPointList radialPoints(int count, double innerRadius)
{
    QZBezierPointList points;
    points.reserve(count);
    // Sine for x and minus cosine for y start the ring at the top: a count of 4 gives (0.5, 0),
    // (1, 0.5), (0.5, 1), (0, 0.5). With an inner radius below 1 the count must be even, or the
    // last and first corners would both be outer ones.
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        const double radius = 0.5 * (i % 2 == 0 ? 1.0 : innerRadius);
        points.append(
            std::make_shared<QZBezierPoint>(QPointF(0.5 + radius * std::sin(angle), 0.5 - radius * std::cos(angle))));
    }
    return points;
}

std::optional<QString> equalSidesText(QStringView figure, const QRectF &frame, const QString &unitLabel)
{
    const QSizeF size = frame.normalized().size();
    // 99.6 by 100.4 counts as equal, as both round to 100.
    if (std::round(size.width()) != std::round(size.height()))
        return std::nullopt;
    return QStringLiteral("%1: %2%3").arg(figure, fixedPoint(size.width(), 0), unitLabel);
}

QString percentText(QStringView name, double percent)
{
    return QStringLiteral("%1: %2%").arg(name, fixedPoint(percent, 0));
}

EaselElementParameter countParameter(const QString &key, const QString &displayName, int count)
{
    return {.key = key, .displayName = displayName, .value = count, .minValue = 3, .maxValue = 20};
}

bool applyCount(const EaselElementParameter &parameter, const QString &key, int &count)
{
    // The key is compared first, so a parameter of another key leaves the count untouched.
    return parameter.key == key && std::exchange(count, parameter.value) != parameter.value;
}

} // namespace qz
