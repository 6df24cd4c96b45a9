/*
 * Hands out shared places and keeps weak references to them, so a place lives as long as the undo
 * step that holds it. Each refit rewrites the surviving places through the same map as the live
 * points.
 */
#include <figura/path/PathHistory.h>

namespace qz {

ParkedPoint PathHistory::park(QZBezierPointPtr point, const BezierGeometry &geometry)
{
    auto place = std::make_shared<BezierGeometry>(geometry);
    m_places.emplace_back(place);
    return {std::move(point), std::move(place)};
}

ParkedFrame PathHistory::parkFrame()
{
    // The corners (0, 0) and (1, 1) are the whole present frame; after refits they tell where it
    // lies in the new one.
    return {park(nullptr, {{}, {0, 0}, {1, 1}}).geometry};
}

ParkedPoints PathHistory::restore(const ParkedPoints &points)
{
    // A point may be listed twice, so all are parked before any moves.
    ParkedPoints left;
    left.reserve(points.size());
    for (const ParkedPoint &parked : points)
        left.append(park(parked.point, parked.point->geometry()));
    for (const ParkedPoint &parked : points)
        parked.point->setGeometry(*parked.geometry);
    return left;
}

void PathHistory::carry(const Refit &refit)
{
    // Expired places go first, because the loop dereferences each lock without a check.
    std::erase_if(m_places, [](const auto &place) { return place.expired(); });
    for (const auto &weak : m_places) {
        const auto place = weak.lock();
        *place = refit.map(*place);
    }
}

} // namespace qz
