#include <figura/path/PointDrag.h>
#include <outside/sundry/Geometry.h>

namespace qz {

namespace {

constexpr double snapDegrees = 45.0;

/// Shift snaps the handle's direction as seen on `screen`, the frame's size. The partner's directions and lengths are
/// those of the unit square stretched to `space`.
void dragHandle(QPointF anchor, QPointF &handle, QPointF &partner, QPointF offset, Qt::KeyboardModifiers modifiers,
                QSizeF space, QSizeF screen)
{
    const QRectF stretch({}, space);
    const auto armOf = [&](QPointF end) { return fromUnit(end - anchor, stretch); };
    const auto endOf = [&](QPointF arm) { return anchor + toUnit(arm, stretch); };

    handle += offset;
    if (modifiers & Qt::ShiftModifier) {
        const QRectF shown({}, screen);
        handle = anchor + toUnit(snapped(fromUnit(handle - anchor, shown), snapDegrees), shown);
    }

    const bool keepsDirection = modifiers & Qt::ControlModifier;
    const bool keepsLength = !(modifiers & Qt::AltModifier);
    if (keepsDirection && keepsLength)
        return;
    const double direction =
        keepsDirection ? angleFrom(armOf(partner), {}) : angleFrom(armOf(handle), {}) + std::numbers::pi;
    partner = endOf(vectorAt(direction, distance(armOf(keepsLength ? partner : handle), {})));
}

/// The thickness of a flat outline's frame is made up. Measured by it, a handle that left the line would shrink to
/// nothing, so such a path goes by the canvas.
QSizeF handleSpace(const QRectF &frame)
{
    const QSizeF size = frame.normalized().size();
    return std::min(size.width(), size.height()) == flatFrameThickness ? size : QSizeF(1, 1);
}

} // namespace

PointDrag::PointDrag(QZBezierPointList points, bool closed, const QRectF &frame, QList<int> dragged,
                     std::optional<EaselControlPointType> handle)
    : m_points(std::move(points))
    , m_closed(closed)
    , m_startFrame(frame)
    , m_dragged(std::move(dragged))
    , m_handle(handle)
    , m_refit{frame}
{
    m_start.reserve(m_points.size());
    for (const QZBezierPointPtr &point : std::as_const(m_points))
        m_start.push_back(point->geometry());
}

void PointDrag::step(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    const QPointF offset = toUnit(to, m_startFrame) - toUnit(from, m_startFrame);
    const QSizeF space = handleSpace(m_startFrame);
    const QSizeF screen = m_startFrame.normalized().size();
    Outline outline = m_start;
    for (const int index : std::as_const(m_dragged)) {
        BezierGeometry &geometry = outline[index];
        if (m_handle == EaselControlPointType::q0Handle)
            dragHandle(geometry.point, geometry.q0, geometry.q1, offset, modifiers, space, screen);
        else if (m_handle == EaselControlPointType::q1Handle)
            dragHandle(geometry.point, geometry.q1, geometry.q0, offset, modifiers, space, screen);
        else
            geometry = geometry.translated(offset);
    }

    const Refit refit = Refit::toOutline(outline, m_closed, m_startFrame);
    Outline fitted;
    fitted.reserve(outline.size());
    for (const BezierGeometry &geometry : outline)
        fitted.push_back(refit.map(geometry));
    // A step that would take the outline beyond the largest double on the canvas is left out.
    if (!reachesOnCanvas(fitted, refit.frame))
        return;
    m_refit = refit;
    m_hasChanged = !m_dragged.isEmpty() && (outline != m_start || !exactlyEqual(m_refit.frame, m_startFrame));
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_points.at(i)->setGeometry(fitted[i]);
}

QList<std::pair<QZBezierPointPtr, BezierGeometry>> PointDrag::origins() const
{
    QList<std::pair<QZBezierPointPtr, BezierGeometry>> origins;
    origins.reserve(m_dragged.size());
    for (const int index : m_dragged)
        origins.emplace_back(m_points[index], m_refit.map(m_start[index]));
    return origins;
}

} // namespace qz
