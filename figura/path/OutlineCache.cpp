#include <figura/path/OutlineCache.h>

#include <algorithm>
#include <atomic>

namespace qz {

namespace {

/// The plain outline, a feather's two edges, and one to spare for a thumbnail.
constexpr std::size_t entryLimit = 4;

quint64 newRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

OutlineCache &OutlineCache::update(const QZBezierPointList &points, bool closed)
{
    const quint64 moveCount = QZBezierPoint::moveCount();
    if (std::exchange(m_seenMoveCount, moveCount) == moveCount)
        return *this;

    const auto geometryOf = [](const QZBezierPointPtr &point) -> const BezierGeometry & { return point->geometry(); };
    if (m_revision != 0 && closed == m_closed && std::ranges::equal(points, m_outline, {}, geometryOf))
        return *this;

    m_outline.resize(points.size());
    std::ranges::transform(points, m_outline.begin(), geometryOf);
    m_closed = closed;
    m_revision = newRevision();
    m_entries.clear();
    return *this;
}

QPainterPath OutlineCache::path(QSizeF size, double insetBy, const QTransform &placement)
{
    Entry &cached = entry(size, insetBy);
    std::optional<Placed> &placed = cached.placed[placement.type() > QTransform::TxTranslate];
    if (!placed || placed->placement != placement)
        placed = Placed{placement, placement.map(cached.atOrigin)};
    return placed->path;
}

OutlineCache::Entry &OutlineCache::entry(QSizeF size, double insetBy)
{
    for (Entry &entry : m_entries) {
        if (exactlyEqual(entry.size, size) && entry.inset == insetBy)
            return entry;
    }

    Outline sized = m_outline;
    for (BezierGeometry &geometry : sized)
        geometry = fromUnit(geometry, QRectF({}, size));
    if (insetBy != 0)
        sized = inset(sized, m_closed, insetBy);

    if (m_entries.size() == entryLimit)
        m_entries.erase(m_entries.begin());
    return m_entries.emplace_back(Entry{size, insetBy, painterPath(sized, m_closed)});
}

} // namespace qz
