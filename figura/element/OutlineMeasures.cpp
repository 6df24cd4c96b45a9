#include <figura/element/OutlineMeasures.h>
#include <figura/path/QZGraphicPath.h>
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
    if (outline && !isDrawable(outline->controlPointRect()))
        outline.reset();
    return outline;
}

QRectF OutlineMeasures::bounds(const QZGraphicPath &path, const Request &request, Box box)
{
    const Entry &measured = entry(path, request, false);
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

const OutlineMeasures::Entry &OutlineMeasures::entry(const QZGraphicPath &path, const Request &request, bool withArea)
{
    const QSizeF size = request.frame.size();
    const Key key{path.revision(), size.width(),       size.height(), request.rotated ? path.rotation() : 0,
                  request.inset,   request.strokeWidth};

    if (const auto found = std::ranges::find(m_entries, key, &Entry::key); found != m_entries.end()) {
        std::rotate(found, found + 1, m_entries.end());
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
        if (withArea)
            entry.area = std::move(area);
    }
    return entry;
}

} // namespace qz
