/*
 * Turns unit outlines into painter paths and remembers the results by size, inset and placement.
 * update() comes first: it takes over changed points, issues a new revision and drops the old
 * paths. path() then finds or builds the outline at the origin and maps it to its place. Results
 * that cannot be drawn are remembered too, so they are not computed again.
 */
#include <figura/path/OutlineCache.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>
#include <atomic>

namespace qz {

namespace {

/// The plain outline, a feather's two edges, and one to spare for a thumbnail.
constexpr std::size_t entryLimit = 4;

// The counter is shared by all caches, so two of them do not get the same revision. It starts at
// 1, which leaves 0 to mean that no outline was taken over yet.
quint64 newRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

OutlineCache &OutlineCache::update(const QZBezierPointList &points, bool closed)
{
    const quint64 moveCount = QZBezierPoint::moveCount();
    // The quick way out when no move was counted since the last call. After invalidate() the
    // remembered count is empty and equals no number, so the comparison below runs.
    if (std::exchange(m_seenMoveCount, moveCount) == moveCount)
        return *this;

    const auto geometryOf = [](const QZBezierPointPtr &point) -> const BezierGeometry & { return point->geometry(); };
    // The move count is not tied to this outline, so the points themselves decide. Without the
    // revision test, a new cache given an open path with no points would match its empty outline
    // and keep revision 0.
    if (m_revision != 0 && closed == m_closed && std::ranges::equal(points, m_outline, {}, geometryOf))
        return *this;

    m_outline.resize(points.size());
    std::ranges::transform(points, m_outline.begin(), geometryOf);
    m_closed = closed;
    m_revision = newRevision();
    m_entries.clear();
    return *this;
}

std::optional<QPainterPath> OutlineCache::path(QSizeF size, double insetBy, const QTransform &placement)
{
    Entry &cached = entry(size, insetBy);
    if (!cached.atOrigin)
        return std::nullopt;
    // Slot 0 serves placements that at most translate, slot 1 those that scale, rotate or more.
    // Alternating between the two kinds therefore does not overwrite either.
    std::optional<Placed> &placed = cached.placed[placement.type() > QTransform::TxTranslate];
    if (!placed || placed->placement != placement) {
        QPainterPath mapped = placement.map(*cached.atOrigin);
        placed = Placed{placement, isDrawable(mapped.controlPointRect()) ? std::optional(mapped) : std::nullopt};
    }
    return placed->path;
}

OutlineCache::Entry &OutlineCache::entry(QSizeF size, double insetBy)
{
    for (Entry &entry : m_entries) {
        if (exactlyEqual(entry.size, size) && entry.inset == insetBy)
            return entry;
    }

    // Drops the entry added first, even if it was used recently, as a hit does not move an entry.
    if (m_entries.size() == entryLimit)
        m_entries.erase(m_entries.begin());
    // Starts without a path, so the early return below leaves an entry that path() answers with
    // none. The reference holds until the list of entries next changes.
    Entry &added = m_entries.emplace_back(Entry{size, insetBy, std::nullopt});

    const auto drawable = [](const Outline &outline) {
        return std::ranges::all_of(outline, [](const BezierGeometry &geometry) {
            return std::ranges::all_of(std::array{geometry.point, geometry.q0, geometry.q1},
                                       [](QPointF p) { return isDrawable(p.x()) && isDrawable(p.y()); });
        });
    };
    // Unit points may be far outside the frame: sizing them, and the inset's mitres, can overflow.
    Outline sized = m_outline;
    for (BezierGeometry &geometry : sized)
        geometry = fromUnit(geometry, QRectF({}, size));
    // Tested before the inset and again after it, since the inset can push sound coordinates out
    // of range.
    if (!drawable(sized))
        return added;
    if (insetBy != 0)
        sized = inset(sized, m_closed, insetBy);
    if (drawable(sized))
        added.atOrigin = painterPath(sized, m_closed);
    return added;
}

} // namespace qz
