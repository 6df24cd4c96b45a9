/*
 * Finds a path's points by identity and keeps one object for each of its segments. Both answers
 * are built on demand: invalidate() marks them out of date, and the next question rebuilds the one
 * it needs. It must be called when the list of points or the closed flag changes, since the
 * lookups do not check for that themselves.
 */
#include <figura/path/ControlPointIndex.h>
#include <figura/path/PathInternals.h>

namespace qz {

void ControlPointIndex::invalidate()
{
    m_indexes.clear();
    // The old objects stay in the list, because midPoints() reuses those whose segments still
    // exist.
    m_midPointsAreStale = true;
}

std::optional<int> ControlPointIndex::indexOf(const QUuid &uuid)
{
    // An empty table means not built yet. Each point adds three identities, hence the space
    // reserved.
    if (m_indexes.isEmpty()) {
        const QZBezierPointList &points = m_path.pathPoints();
        m_indexes.reserve(3 * points.size());
        // Backwards, so that the first of two points with one identity wins.
        for (int i = int(points.size()) - 1; i >= 0; --i) {
            for (const QUuid &identity : {points[i]->pointUUID(), points[i]->q0UUID(), points[i]->q1UUID()})
                m_indexes.insert(identity, i);
        }
    }
    const auto found = m_indexes.constFind(uuid);
    return found == m_indexes.cend() ? std::nullopt : std::optional(*found);
}

std::optional<int> ControlPointIndex::indexOfAnchor(const QUuid &uuid)
{
    const std::optional<int> index = indexOf(uuid);
    // indexOf() also finds handles, so the match is confirmed against the anchor's own identity.
    return index && m_path.pathPoints()[*index]->pointUUID() == uuid ? index : std::nullopt;
}

const ControlPointIndex::MidPoints &ControlPointIndex::midPoints()
{
    if (!std::exchange(m_midPointsAreStale, false))
        return m_midPoints;

    // Shares ownership of the old objects, which therefore outlive the replacement of the list
    // below.
    QHash<const QZBezierPoint *, std::shared_ptr<QZBezierMidPoint>> knownByLeading;
    for (const auto &known : std::as_const(m_midPoints))
        knownByLeading.insert(known->leading().get(), known);

    m_midPoints = PathInternals::pathMidPoints(m_path);
    for (auto &midPoint : m_midPoints) {
        const auto known = knownByLeading.value(midPoint->leading().get());
        // Both ends must match. Inserting X between B and C leaves B leading a segment, but its
        // trailing point is now X and not C, so the new object stays.
        if (known && known->trailing() == midPoint->trailing())
            midPoint = known;
    }
    return m_midPoints;
}

} // namespace qz
