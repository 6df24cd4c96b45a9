#include <easel/guides/GuidelineMatching.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace qz {
namespace {

bool ties(double a, double b)
{
    return std::abs(a - b) < guidelineTieTolerance;
}

bool areCompatible(const EaselGuidelineType &a, const EaselGuidelineType &b)
{
    return a.kind == b.kind || (a.isHorizontalLine() && b.isHorizontalLine())
           || (a.isVerticalLine() && b.isVerticalLine());
}

double valueOf(const EaselGuideline &guideline)
{
    switch (guideline.type.kind) {
    case EaselGuidelineType::equalWidth:
        return std::abs(guideline.elementRect.width());
    case EaselGuidelineType::equalHeight:
        return std::abs(guideline.elementRect.height());
    default:
        return guideline.location;
    }
}

using Gaps = std::vector<QZMatchingRelationship>;

/// The position of the snapped rectangle in the graph.
constexpr int subject = 0;

/// The gaps on one side of the snapped rectangle.
struct Side
{
    Gaps direct; ///< Between the rectangle and a neighbour.
    Gaps others; ///< Further out.

    explicit Side(Gaps gaps)
        : others(std::move(gaps))
    {
        const auto isDirect = [](const QZMatchingRelationship &gap) {
            return gap.leadingElement == subject || gap.trailingElement == subject;
        };
        std::ranges::copy_if(others, std::back_inserter(direct), isDirect);
        std::erase_if(others, isDirect);
    }
};

/// Whether the far end of a direct gap is linked to anything but the snapped rectangle.
bool hasOtherNeighbour(const SpacingGraph &graph, const QZMatchingRelationship &gap)
{
    return graph.hasNeighbourBesides(gap.leadingElement == subject ? gap.trailingElement : gap.leadingElement, subject);
}

/// A direct gap counts only if some gap without the snapped rectangle can be reached from its neighbour, if need be
/// through the rectangle. Dragged elements help to decide that, but their own gaps are about to vanish.
void keepRelevantGaps(const SpacingGraph &graph, Side &leading, Side &trailing)
{
    const auto isIsolated = [&](const QZMatchingRelationship &gap) { return !hasOtherNeighbour(graph, gap); };
    if (trailing.others.empty())
        std::erase_if(leading.direct, isIsolated);
    if (leading.others.empty())
        std::erase_if(trailing.direct, isIsolated);

    for (Gaps *gaps : {&leading.direct, &leading.others, &trailing.direct, &trailing.others}) {
        std::erase_if(*gaps, [&](const QZMatchingRelationship &gap) {
            return graph.element(gap.leadingElement).isDragged || graph.element(gap.trailingElement).isDragged;
        });
    }
}

/// A direct gap, a gap that it is compared with, and the shift that makes them equal.
struct QZRelationshipDiff
{
    QZMatchingRelationship first;
    QZMatchingRelationship second;
    double diff;
    QZMatchingDirection side;
    bool comparesAcross; ///< `second` is a direct gap of the other side.
    int firstIndex;
    int secondIndex;

    auto rank() const { return std::tuple(side, firstIndex, !comparesAcross, secondIndex); }
};

/// Finds the smallest diffs without forming every pair of gaps, of which a row of n elements has n³.
class DiffSearch
{
public:
    DiffSearch(QZMatchingDirections direction, double distance)
        : m_direction(direction)
        , m_limit(std::abs(distance))
    {}

    void compare(QZMatchingDirection side, const Side &own, const Side &opposite)
    {
        const Gaps &direct = own.direct;
        std::vector<Width> widths;
        for (int i = 0; i < int(direct.size()); ++i)
            widths.push_back({direct[i].distance, i});
        std::ranges::sort(widths, {}, &Width::distance);
        const WidthBuckets buckets(widths);

        // Moving widens a leading gap and narrows a trailing one. Between two neighbours, it does both at once.
        const double sign = side == QZMatchingDirection::Leading ? 1 : -1;
        const bool isCandidateSide = m_direction.testFlag(side);
        for (const bool across : {true, false}) {
            const Gaps &gaps = across ? opposite.direct : own.others;
            const double share = across && m_direction == QZMatchingDirection::All ? 0.5 : 1;
            for (int i = 0; i < int(gaps.size()); ++i) {
                const auto excess = [&](const Width &width) { return (gaps[i].distance - width.distance) * share; };
                const auto isTooNarrow = [&](const Width &w) { return excess(w) > m_limit; };
                auto it =
                    widths.begin() + buckets.partitionPoint(widths, gaps[i].distance - m_limit / share, isTooNarrow);
                for (; it != widths.end() && excess(*it) >= -m_limit; ++it) {
                    m_diffs.push_back({direct[it->index], gaps[i], sign * excess(*it), side, across, it->index, i});
                    if (isCandidateSide)
                        m_limit = std::min(m_limit, std::abs(excess(*it)));
                }
            }
        }
    }

    /// The diffs, of both sides, that equal the first of the smallest candidates.
    std::vector<QZRelationshipDiff> takeWinners()
    {
        std::erase_if(m_diffs, [&](const QZRelationshipDiff &diff) { return std::abs(diff.diff) != m_limit; });
        std::ranges::sort(m_diffs, {}, &QZRelationshipDiff::rank);
        const auto winner = std::ranges::find_if(
            m_diffs, [&](const QZRelationshipDiff &diff) { return m_direction.testFlag(diff.side); });
        if (winner == m_diffs.end())
            return {};
        // Two direct gaps are compared once from each side; the leading comparison stands for both.
        std::erase_if(m_diffs, [offset = winner->diff](const QZRelationshipDiff &diff) {
            return diff.diff != offset || (diff.comparesAcross && diff.side == QZMatchingDirection::Trailing);
        });
        return std::move(m_diffs);
    }

private:
    struct Width
    {
        double distance;
        int index;
    };

    /// Finds where the widths too narrow for a gap end, which a search by halves would do for every one of the
    /// hundreds of thousands of gaps that a large slide holds. The widths are split into equal buckets: the bucket of
    /// an estimate gives a place near the end, from which the exact test is stepped to it.
    class WidthBuckets
    {
    public:
        explicit WidthBuckets(const std::vector<Width> &widths)
        {
            if (widths.size() < 2)
                return;
            const double first = widths.front().distance, last = widths.back().distance;
            if (!std::isfinite(first) || !std::isfinite(last) || !(last > first))
                return;
            m_origin = first;
            m_scale = double(widths.size()) / (last - first);
            m_starts.assign(widths.size() + 1, 0);
            size_t next = 0;
            for (size_t bucket = 0; bucket < m_starts.size(); ++bucket) {
                while (next < widths.size() && bucketOf(widths[next].distance) < bucket)
                    ++next;
                m_starts[bucket] = next;
            }
        }

        /// The first width for which `isTooNarrow` is false. It must hold for a leading run of the widths and no
        /// other; `estimate` is where that run is thought to end, and only speeds the search.
        template<typename Test>
        size_t partitionPoint(const std::vector<Width> &widths, double estimate, const Test &isTooNarrow) const
        {
            if (m_starts.empty() || !std::isfinite(estimate))
                return size_t(std::ranges::partition_point(widths, isTooNarrow) - widths.begin());
            size_t place = m_starts[bucketOf(estimate)];
            while (place > 0 && !isTooNarrow(widths[place - 1]))
                --place;
            while (place < widths.size() && isTooNarrow(widths[place]))
                ++place;
            return place;
        }

    private:
        size_t bucketOf(double distance) const
        {
            const double bucket = std::floor((distance - m_origin) * m_scale);
            return bucket > 0 ? size_t(std::min(bucket, double(m_starts.size() - 1))) : 0;
        }

        double m_origin = 0;
        double m_scale = 0;
        std::vector<size_t> m_starts; ///< Per bucket, the first width in it or above it.
    };

    QZMatchingDirections m_direction;
    double m_limit;
    std::vector<QZRelationshipDiff> m_diffs;
};

EaselGuideline guidelineFor(const SpacingGraph &graph, const QZMatchingRelationship &gap,
                            QZMatchingOrientation orientation)
{
    const auto rectOf = [&](int element) {
        return element == subject ? std::nullopt : std::optional(graph.element(element).bounds);
    };
    const auto kind = orientation == QZMatchingOrientation::horizontal ? EaselGuidelineType::equalHorizontalSpacing
                                                                       : EaselGuidelineType::equalVerticalSpacing;
    return {{kind, rectOf(gap.leadingElement), rectOf(gap.trailingElement)}, 0, {}, anonymousGuidelineIdentity()};
}

GuidelineMatch matchRelationalSpacing(const SpacingGraph &graph, QZMatchingOrientation orientation,
                                      QZMatchingDirections direction, double distance)
{
    Side leading(graph.leadingRelationships(subject));
    Side trailing(graph.trailingRelationships(subject));
    keepRelevantGaps(graph, leading, trailing);

    DiffSearch search(direction, distance);
    search.compare(QZMatchingDirection::Leading, leading, trailing);
    search.compare(QZMatchingDirection::Trailing, trailing, leading);

    GuidelineMatch match;
    for (const QZRelationshipDiff &diff : search.takeWinners()) {
        match.offset = diff.diff;
        match.guidelines << guidelineFor(graph, diff.first, orientation)
                         << guidelineFor(graph, diff.second, orientation);
    }
    return match;
}

} // namespace

void matchGuideline(const EaselGuideline &guideline, const EaselGuidelineList &candidates, double distance,
                    GuidelineMatch &best)
{
    if (guideline.type.isSpacing())
        return;

    const double value = valueOf(guideline);
    std::optional<double> chosen;
    for (const EaselGuideline &candidate : candidates) {
        const double candidateValue = valueOf(candidate);
        if (std::abs(candidateValue - value) <= distance && areCompatible(guideline.type, candidate.type))
            chosen = std::min(candidateValue, chosen.value_or(candidateValue));
    }
    if (!chosen)
        return;

    const double offset = *chosen - value;
    const bool isTie = ties(std::abs(offset), std::abs(best.offset));
    if (!isTie) {
        if (std::abs(best.offset) < std::abs(offset))
            return;
        best.offset = offset;
        if (guideline.type.isSize()) {
            best.guidelines.removeIf([&](const EaselGuideline &other) { return other.type == guideline.type; });
            best.guidelines.append(guideline);
        } else {
            best.guidelines.clear();
        }
    }

    const bool isTolerant = isTie || guideline.type.isSize();
    for (const EaselGuideline &candidate : candidates) {
        const double candidateValue = valueOf(candidate);
        if ((isTolerant ? ties(candidateValue, *chosen) : candidateValue == *chosen)
            && areCompatible(guideline.type, candidate.type))
            best.guidelines.append(candidate);
    }
}

GuidelineMatch matchRelationalSpacing(const QRectF &rect, QZMatchingOrientation orientation,
                                      QZMatchingDirections direction, const std::vector<QZMatchingElement> &elements,
                                      double distance)
{
    if (std::ranges::all_of(elements, &QZMatchingElement::isDragged))
        return {};
    std::vector<QZMatchingElement> nodes{{rect}};
    nodes.insert(nodes.end(), elements.begin(), elements.end());
    return matchRelationalSpacing(SpacingGraph(std::move(nodes), orientation), orientation, direction, distance);
}

GuidelineMatch matchRelationalSpacing(const QRectF &rect, const std::shared_ptr<const SpacingIndex> &index,
                                      QZMatchingDirections direction, const std::vector<QZMatchingElement> &elements,
                                      double distance)
{
    Q_ASSERT(index->offset() == subject + 1);
    if (std::ranges::all_of(elements, &QZMatchingElement::isDragged))
        return {};
    std::vector<QZMatchingElement> nodes{{rect}};
    nodes.insert(nodes.end(), elements.begin(), elements.end());
    return matchRelationalSpacing(SpacingGraph(index, std::move(nodes)), index->orientation(), direction, distance);
}

} // namespace qz
