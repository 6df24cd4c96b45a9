#include <easel/guides/SpacingGraph.h>

#include <QLocale>

#include <algorithm>
#include <limits>

namespace qz {

bool SpacingGraph::Extent::leads(const Extent &trailing) const
{
    // The outcome is close to random and this runs for every pair, so the tests are combined without branches.
    const int apart = max < trailing.min;
    const int facing = int(crossMin < trailing.crossMax) & int(trailing.crossMin < crossMax);
    const int reachable = int(max > std::numeric_limits<double>::min()) | int(index > trailing.index);
    return apart & facing & reachable;
}

SpacingGraph::SpacingGraph(std::vector<QZMatchingElement> elements, QZMatchingOrientation orientation)
    : m_elements(std::move(elements))
{
    m_extents.reserve(m_elements.size());
    for (int index = 0; index < size(); ++index) {
        const QRectF rect = m_elements[index].bounds.normalized();
        m_extents.push_back(orientation == QZMatchingOrientation::horizontal
                                ? Extent{rect.left(), rect.right(), rect.top(), rect.bottom(), index}
                                : Extent{rect.top(), rect.bottom(), rect.left(), rect.right(), index});
    }
}

bool SpacingGraph::areLinked(int leading, int trailing) const
{
    return m_extents[leading].leads(m_extents[trailing]);
}

template<QZMatchingDirection Side>
std::vector<QZMatchingRelationship> SpacingGraph::walk(int start) const
{
    constexpr bool towardsLeading = Side == QZMatchingDirection::Leading;

    // Nothing but what lies wholly on that side can be reached.
    const Extent &origin = m_extents[start];
    std::vector<Extent> pool;
    for (const Extent &extent : m_extents) {
        if (extent.index == start || (towardsLeading ? extent.max < origin.min : extent.min > origin.max))
            pool.push_back(extent);
    }
    const int poolSize = int(pool.size());

    std::vector<QZMatchingRelationship> gaps;
    std::vector<char> expanded(pool.size(), false);
    std::vector<int> neighbours(pool.size());
    struct Step
    {
        int from, to;
    };
    std::vector<Step> pending;

    // An element's own gaps run to the elements listed after it, last first, then to those before it, first first.
    // They go onto the stack in the opposite order.
    const auto expand = [&](int from) {
        expanded[from] = true;
        const Extent subject = pool[from];
        int count = 0;
        const auto test = [&](int other) {
            neighbours[count] = other;
            count += towardsLeading ? pool[other].leads(subject) : subject.leads(pool[other]);
        };
        for (int other = from - 1; other >= 0; --other)
            test(other);
        for (int other = from + 1; other < poolSize; ++other)
            test(other);
        for (int i = 0; i < count; ++i)
            pending.push_back({from, neighbours[i]});
    };

    expand(int(std::ranges::find(pool, start, &Extent::index) - pool.begin()));
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const Extent &leading = pool[towardsLeading ? step.to : step.from];
        const Extent &trailing = pool[towardsLeading ? step.from : step.to];
        gaps.push_back({leading.index, trailing.index, trailing.min - leading.max});
        if (!expanded[step.to])
            expand(step.to);
    }
    return gaps;
}

std::vector<QZMatchingRelationship> SpacingGraph::leadingRelationships(int element) const
{
    return walk<QZMatchingDirection::Leading>(element);
}

std::vector<QZMatchingRelationship> SpacingGraph::trailingRelationships(int element) const
{
    return walk<QZMatchingDirection::Trailing>(element);
}

QString SpacingGraph::description(const QZMatchingRelationship &relationship) const
{
    QString distance = QString::number(relationship.distance, 'f', QLocale::FloatingPointShortest);
    if (!distance.contains(u'.'))
        distance += u".0";
    return QStringLiteral("leading:%1 trailing:%2 distance: %3")
        .arg(element(relationship.leadingElement).name, element(relationship.trailingElement).name, distance);
}

} // namespace qz
