#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <QHashFunctions>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qz {
namespace {

constexpr double miterLimit = 10;
constexpr double largestDrawableValue = 1e8;
/// The stroker works with squares and products of coordinates and widths, which stay far within the range of a double
/// below this.
constexpr double largestStrokedValue = 1e50;

bool isStrokable(double value)
{
    return std::abs(value) <= largestStrokedValue;
}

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
    if (width <= 0 || !isStrokable(width))
        return Qt::NoPen;
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(miterLimit);
    return pen;
}

QPainterPath strokedCopy(const QPainterPath &path, double width)
{
    const QPen pen = solidPen(Qt::black, width);
    const QRectF bounds = path.controlPointRect();
    if (pen.style() == Qt::NoPen || !isStrokable(bounds.left()) || !isStrokable(bounds.right())
        || !isStrokable(bounds.top()) || !isStrokable(bounds.bottom()))
        return windingPath();
    return QPainterPathStroker(pen).createStroke(path);
}

namespace {

/// Builds the parts of a path that come into a window of the device, element by element.
class WindowCut
{
public:
    WindowCut(const QTransform &toDevice, const QRectF &window)
        : m_toDevice(toDevice)
        , m_window(window)
    {}

    void moveTo(QPointF point)
    {
        endSubpath();
        m_start = m_current = point;
        m_isInside = containsRect(m_window, QRectF(m_toDevice.map(point), QSizeF(0, 0)));
        if (m_isInside)
            m_pieces.emplace_back(point);
    }

    void lineTo(QPointF to)
    {
        addLine(to);
        m_current = to;
    }

    void cubicTo(QPointF c1, QPointF c2, QPointF end)
    {
        addCubic({m_current, c1, c2, end}, 0);
        m_current = end;
    }

    /// Ends the last subpath and answers all that was added, which fills by `rule`.
    QPainterPath result(Qt::FillRule rule)
    {
        endSubpath();
        m_result.setFillRule(rule);
        return std::move(m_result);
    }

private:
    /// A curve that crosses an edge of the window is split until its parts are this small on the device, and a part
    /// that still crosses one is taken as the line between its ends.
    static constexpr double largestCutCurve = 1;
    static constexpr int deepestSplit = 64;

    /// Goes on from where the last part of the subpath ended, or else starts a new part at `from`.
    QPainterPath &pieceFrom(QPointF from, bool isContinued)
    {
        if (!isContinued || !m_isInside)
            m_pieces.emplace_back(from);
        return m_pieces.back();
    }

    void addLine(QPointF to)
    {
        const QPointF from = m_current;
        const QPointF a = m_toDevice.map(from);
        const QPointF delta = m_toDevice.map(to) - a;
        // The part of the line from `from + low * (to - from)` to `from + high * (to - from)` lies in the window. An
        // affine transform keeps those shares along the line.
        double low = 0, high = 1;
        const auto limit = [&](double towards, double room) {
            if (towards == 0)
                return room >= 0;
            const double share = room / towards;
            towards < 0 ? low = std::max(low, share) : high = std::min(high, share);
            return low <= high;
        };
        if (!(limit(-delta.x(), a.x() - m_window.left()) && limit(delta.x(), m_window.right() - a.x())
              && limit(-delta.y(), a.y() - m_window.top()) && limit(delta.y(), m_window.bottom() - a.y()))) {
            m_isInside = false;
            return;
        }
        const QPointF entry = low == 0 ? from : from + low * (to - from);
        QPainterPath &piece = pieceFrom(entry, low == 0);
        piece.lineTo(high == 1 ? to : from + high * (to - from));
        m_isInside = high == 1;
    }

    void addCubic(const std::array<QPointF, 4> &logical, int depth)
    {
        QRectF hull;
        for (size_t i = 0; i < logical.size(); ++i) {
            const QRectF point(m_toDevice.map(logical[i]), QSizeF(0, 0));
            hull = i == 0 ? point : united(hull, point);
        }
        if (containsRect(m_window, hull)) {
            pieceFrom(logical[0], true).cubicTo(logical[1], logical[2], logical[3]);
            m_isInside = true;
            return;
        }
        if (hull.left() > m_window.right() || hull.right() < m_window.left() || hull.top() > m_window.bottom()
            || hull.bottom() < m_window.top()) {
            m_isInside = false;
            return;
        }
        if (std::max(hull.width(), hull.height()) <= largestCutCurve || depth == deepestSplit) {
            m_current = logical[0];
            addLine(logical[3]);
            return;
        }
        const auto [p0, p1, p2, p3] = logical;
        const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, middle = (ab + bc) / 2;
        addCubic({p0, a, ab, middle}, depth + 1);
        addCubic({middle, bc, c, p3}, depth + 1);
    }

    void endSubpath()
    {
        if (m_pieces.empty())
            return;
        // A closed subpath joins its end to its start, so where both lie in the window the part that ends there
        // goes on into the part that starts there.
        const bool isClosed = m_pieces.size() > 1 && exactlyEqual(m_current, m_start) && m_isInside
                              && exactlyEqual(QPointF(m_pieces.front().elementAt(0)), m_start);
        if (isClosed) {
            QPainterPath &last = m_pieces.back();
            const QPainterPath &first = m_pieces.front();
            for (int i = 1; i < first.elementCount(); ++i) {
                const QPainterPath::Element element = first.elementAt(i);
                if (element.isCurveTo()) {
                    last.cubicTo(element, first.elementAt(i + 1), first.elementAt(i + 2));
                    i += 2;
                } else {
                    last.lineTo(element);
                }
            }
        }
        for (size_t i = isClosed ? 1 : 0; i < m_pieces.size(); ++i) {
            if (m_pieces[i].elementCount() > 1)
                m_result.addPath(m_pieces[i]);
        }
        m_pieces.clear();
    }

    QTransform m_toDevice;
    QRectF m_window;
    QPainterPath m_result;
    /// The parts of the current subpath, each from where it comes into the window to where it leaves it.
    std::vector<QPainterPath> m_pieces;
    QPointF m_start;
    QPointF m_current;
    bool m_isInside = false; ///< Whether the current point lies in the window, at the end of the last part.
};

} // namespace

QPainterPath partWithin(const QPainterPath &path, const QTransform &toDevice, const QRectF &window)
{
    WindowCut cut(toDevice, window);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            cut.moveTo(element);
        } else if (element.isLineTo()) {
            cut.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            cut.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return cut.result(path.fillRule());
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
