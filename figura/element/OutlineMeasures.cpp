/*
 * Measures a path's outline, or the stroke along it, and caches the results by path revision,
 * frame size, rotation, inset and stroke width. Box and area queries go through entry(), which
 * measures at the origin, and then shift the result to the frame. The near test keeps one further
 * rectangle of its own, built from two such boxes.
 */
#include <figura/element/OutlineMeasures.h>
#include <figura/path/QZGraphicPath.h>
#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>

namespace qz {
namespace {

/// Enough for the bare and the decorated box, each upright and turned, and the areas of both hit tests.
constexpr size_t capacity = 6;

} // namespace

std::optional<QPainterPath> OutlineMeasures::outline(const QZGraphicPath &path, const QRectF &frame, bool rotated,
                                                     double inset)
{
    if (!isDrawable(frame) || !isDrawable(inset) || (rotated && !isDrawable(path.rotation())))
        return std::nullopt;
    std::optional<QPainterPath> outline = path.path(frame, rotated, inset);
    // Drawable input can still give coordinates out of range, so the result is checked too; the
    // control points enclose the whole curve.
    if (outline && !isDrawable(outline->controlPointRect()))
        outline.reset();
    return outline;
}

QRectF OutlineMeasures::bounds(const QZGraphicPath &path, const Request &request, Box box)
{
    const Entry &measured = entry(path, request, false);
    // The entry was measured at the origin and says nothing about the frame's position, which is
    // therefore checked here.
    if (!measured.hasOutline || !isDrawable(request.frame))
        return {};
    return (box == Box::tight ? measured.tightBox : measured.controlBox).translated(request.frame.topLeft());
}

std::optional<QPainterPath> OutlineMeasures::area(const QZGraphicPath &path, const Request &request)
{
    const Entry &measured = entry(path, request, true);
    if (!measured.hasOutline || !isDrawable(request.frame))
        return std::nullopt;
    return measured.area->translated(request.frame.topLeft());
}

bool OutlineMeasures::isNear(const QZGraphicPath &path, const Request &request, QPointF point)
{
    if (const Key key = keyOf(path, request); m_reachKey != key) {
        const QRectF atOrigin(QPointF(), request.frame.size());
        const QRectF bare = bounds(path, {atOrigin, request.rotated, request.inset}, Box::tight);
        const QRectF stroked =
            bounds(path, {atOrigin, request.rotated, request.inset, request.strokeWidth}, Box::tight);
        m_reach = outset(united(bare, stroked), 1);
        m_reachKey = key;
    }
    // The reach is relative to the frame: with the frame at (100, 50), the point (103, 60) is
    // tested as (3, 10).
    point -= request.frame.topLeft();
    return point.x() >= m_reach.left() && point.x() <= m_reach.right() && point.y() >= m_reach.top()
           && point.y() <= m_reach.bottom();
}

OutlineMeasures::Key OutlineMeasures::keyOf(const QZGraphicPath &path, const Request &request)
{
    // The origin is left out, so a move still hits. An unrotated request counts as rotation 0 and
    // shares its entry with a path that is not turned.
    return {path.revision(), request.frame.width(), request.frame.height(), request.rotated ? path.rotation() : 0,
            request.inset,   request.strokeWidth};
}

// The reference points into m_entries, which the next call may reorder or shrink, so use it before
// calling again.
const OutlineMeasures::Entry &OutlineMeasures::entry(const QZGraphicPath &path, const Request &request, bool withArea)
{
    const QSizeF size = request.frame.size();
    const Key key = keyOf(path, request);

    if (const auto found = std::ranges::find(m_entries, key, &Entry::key); found != m_entries.end()) {
        // Moves the hit to the back as the most recent: A, B, C with A found becomes B, C, A.
        std::rotate(found, found + 1, m_entries.end());
        // A known lack of outline is final for this key; an entry with boxes but no area is
        // measured again below.
        if (const Entry &known = m_entries.back(); known.area || !withArea || !known.hasOutline)
            return known;
    } else {
        if (m_entries.size() == capacity)
            m_entries.erase(m_entries.begin());
        m_entries.push_back({key});
    }

    Entry &entry = m_entries.back();
    if (auto area = outline(path, QRectF(QPointF(), size), key.rotation != 0, key.inset)) {
        if (key.strokeWidth)
            area = strokedCopy(*area, *key.strokeWidth);
        entry.hasOutline = true;
        entry.tightBox = tightBoundingRect(*area);
        entry.controlBox = area->controlPointRect();
        // Moved out last, since both boxes are read from it.
        if (withArea)
            entry.area = std::move(area);
    }
    return entry;
}

} // namespace qz
