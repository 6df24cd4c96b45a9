#include <figura/path/PointDrag.h>
#include <outside/sundry/Geometry.h>

namespace qz {

namespace {

constexpr double snapDegrees = 45.0;

void dragHandle(QPointF anchor, QPointF &handle, QPointF &partner, QPointF offset, Qt::KeyboardModifiers modifiers)
{
    handle += offset;
    if (modifiers & Qt::ShiftModifier)
        handle = anchor + snapped(handle - anchor, snapDegrees);

    const bool keepsDirection = modifiers & Qt::ControlModifier;
    const bool keepsLength = !(modifiers & Qt::AltModifier);
    if (keepsDirection && keepsLength)
        return;
    const double direction = keepsDirection ? angleFrom(partner, anchor) : angleFrom(handle, anchor) + std::numbers::pi;
    partner = anchor + vectorAt(direction, distance(keepsLength ? partner : handle, anchor));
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
    Outline outline = m_start;
    for (const int index : std::as_const(m_dragged)) {
        BezierGeometry &geometry = outline[index];
        if (m_handle == EaselControlPointType::q0Handle)
            dragHandle(geometry.point, geometry.q0, geometry.q1, offset, modifiers);
        else if (m_handle == EaselControlPointType::q1Handle)
            dragHandle(geometry.point, geometry.q1, geometry.q0, offset, modifiers);
        else
            geometry = geometry.translated(offset);
    }

    m_refit = Refit::toOutline(outline, m_closed, m_startFrame);
    m_hasChanged = !m_dragged.isEmpty() && (outline != m_start || !exactlyEqual(m_refit.frame, m_startFrame));
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_points.at(i)->setGeometry(m_refit.map(outline[i]));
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
