#include <platform/drawing/PathGeometry.h>

#include <QHashFunctions>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

constexpr double miterLimit = 10;
constexpr double largestDrawableValue = 1e8;

/// The range that a path covers along one axis.
struct Extent
{
    double low;
    double high;

    void add(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }

    /// Adds a cubic whose start `p0` has been added already.
    void addCubic(double p0, double p1, double p2, double p3)
    {
        add(p3);
        if (std::min(p1, p2) >= low && std::max(p1, p2) <= high)
            return;

        // The roots of the derivative, in the form that stays exact when its leading coefficient vanishes.
        const double a = p3 - p0 + 3 * (p1 - p2);
        const double b = 2 * (p0 - 2 * p1 + p2);
        const double c = p1 - p0;
        const double discriminant = b * b - 4 * a * c;
        if (discriminant < 0)
            return;
        const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
        for (const double t : {a != 0 ? q / a : 0, q != 0 ? c / q : 0}) {
            const double u = 1 - t;
            if (t > 0 && t < 1)
                add(u * u * u * p0 + 3 * u * t * (u * p1 + t * p2) + t * t * t * p3);
        }
    }
};

} // namespace

QPainterPath windingPath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPen solidPen(const QBrush &brush, double width)
{
    if (width <= 0 || !isDrawable(width))
        return Qt::NoPen;
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(miterLimit);
    return pen;
}

QPainterPath strokedCopy(const QPainterPath &path, double width)
{
    const QPen pen = solidPen(Qt::black, width);
    if (pen.style() == Qt::NoPen || !isDrawable(path.controlPointRect()))
        return windingPath();
    return QPainterPathStroker(pen).createStroke(path);
}

double strokeReach(double width)
{
    return width * miterLimit / 2;
}

QRectF tightBoundingRect(const QPainterPath &path)
{
    if (path.elementCount() == 0)
        return {};
    QPointF current = path.elementAt(0);
    Extent x{current.x(), current.x()};
    Extent y{current.y(), current.y()};
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isCurveTo()) {
            const QPointF control = path.elementAt(++i);
            const QPointF end = path.elementAt(++i);
            x.addCubic(current.x(), element.x, control.x(), end.x());
            y.addCubic(current.y(), element.y, control.y(), end.y());
            current = end;
        } else {
            x.add(element.x);
            y.add(element.y);
            current = element;
        }
    }
    return {x.low, y.low, x.high - x.low, y.high - y.low};
}

bool windingContains(const QPainterPath &path, QPointF point)
{
    if (path.fillRule() == Qt::WindingFill)
        return path.contains(point);
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    return winding.contains(point);
}

bool isDrawable(double value)
{
    return std::abs(value) <= largestDrawableValue;
}

bool isDrawable(const QRectF &rect)
{
    return isDrawable(rect.x()) && isDrawable(rect.y()) && isDrawable(rect.width()) && isDrawable(rect.height());
}

double lengthKey(double length)
{
    // The odd threshold keeps the halves and tenths of real layouts from falling right between two steps.
    constexpr double steps = 1024;
    return std::floor(length * steps + 3.0 / 7);
}

size_t shapeKey(const QPainterPath &path)
{
    size_t key = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF relative = QPointF(element) - QPointF(path.elementAt(0));
        key = qHashMulti(key, int(element.type), lengthKey(relative.x()), lengthKey(relative.y()));
    }
    return key;
}

} // namespace qz
