#include <easel/guides/GuidelineMatching.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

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

QZMatchingDirection opposite(QZMatchingDirection side)
{
    return side == QZMatchingDirection::Leading ? QZMatchingDirection::Trailing : QZMatchingDirection::Leading;
}

/// The gaps between the snapped rectangle and its neighbours on one side, in the order of its view.
Gaps directGaps(const SpacingGraph &graph, QZMatchingDirection side)
{
    std::vector<int> neighbours = graph.neighbours(subject, side);
    // The rectangle comes first, so its view starts with the neighbour listed last.
    std::ranges::sort(neighbours, std::greater());
    Gaps gaps;
    for (const int neighbour : neighbours) {
        gaps.push_back(side == QZMatchingDirection::Leading ? graph.gapBetween(neighbour, subject)
                                                            : graph.gapBetween(subject, neighbour));
    }
    return gaps;
}

/// The gaps between the snapped rectangle and its neighbours, on both sides, that count.
///
/// A direct gap counts only if some gap without the rectangle can be reached from its neighbour, if need be through
/// the rectangle. Dragged elements help to decide that, but their own gaps are about to vanish.
struct DirectGaps
{
    Gaps leading, trailing;
    /// Whether the view on that side holds gaps further out than the direct ones.
    bool leadsFurther = false, trailsFurther = false;

    explicit DirectGaps(const SpacingGraph &graph)
        : leading(directGaps(graph, QZMatchingDirection::Leading))
        , trailing(directGaps(graph, QZMatchingDirection::Trailing))
    {
        const auto neighbourOf = [](const QZMatchingRelationship &gap) {
            return gap.leadingElement == subject ? gap.trailingElement : gap.leadingElement;
        };
        leadsFurther = std::ranges::any_of(leading, [&](const QZMatchingRelationship &gap) {
            return graph.hasNeighbour(neighbourOf(gap), QZMatchingDirection::Leading);
        });
        trailsFurther = std::ranges::any_of(trailing, [&](const QZMatchingRelationship &gap) {
            return graph.hasNeighbour(neighbourOf(gap), QZMatchingDirection::Trailing);
        });
        const auto isIsolated = [&](const QZMatchingRelationship &gap) {
            return !graph.hasNeighbourBesides(neighbourOf(gap), subject);
        };
        if (!trailsFurther)
            std::erase_if(leading, isIsolated);
        if (!leadsFurther)
            std::erase_if(trailing, isIsolated);
        for (Gaps *gaps : {&leading, &trailing}) {
            std::erase_if(*gaps,
                          [&](const QZMatchingRelationship &gap) { return graph.element(neighbourOf(gap)).isDragged; });
        }
    }

    const Gaps &on(QZMatchingDirection side) const { return side == QZMatchingDirection::Leading ? leading : trailing; }
    bool reachesFurther(QZMatchingDirection side) const
    {
        return side == QZMatchingDirection::Leading ? leadsFurther : trailsFurther;
    }
};

/// A direct gap, a gap that it is compared with, and the shift that makes them equal.
struct QZRelationshipDiff
{
    QZMatchingRelationship first;
    QZMatchingRelationship second;
    double diff;
    QZMatchingDirection side;
    bool comparesAcross; ///< `second` is a direct gap of the other side.
    int firstIndex;
    /// Where `second` stands: among the direct gaps of the other side, or in the view of this side.
    SpacingWalk::Place secondPlace = {};

    auto rank() const { return std::tuple(side, firstIndex, !comparesAcross, secondPlace); }
};

/// Finds the smallest diffs without forming every pair of gaps, of which a row of n elements has n³.
class DiffSearch
{
public:
    DiffSearch(const SpacingGraph &graph, QZMatchingDirections direction, double distance)
        : m_graph(graph)
        , m_direct(graph)
        , m_direction(direction)
        , m_limit(std::abs(distance))
        , m_widths{Widths(m_direct.leading), Widths(m_direct.trailing)}
    {}

    /// The sides whose diffs can be the offset go first, as they narrow the search for the others.
    void run()
    {
        std::vector<QZMatchingDirection> sides;
        for (const bool isCandidate : {true, false}) {
            for (const QZMatchingDirection side : {QZMatchingDirection::Leading, QZMatchingDirection::Trailing}) {
                if (m_direction.testFlag(side) == isCandidate)
                    sides.push_back(side);
            }
        }
        for (const QZMatchingDirection side : sides)
            compareAcross(side);
        for (const QZMatchingDirection side : sides)
            compareFurther(side);
    }

    /// The diffs, of both sides, that equal the first of the smallest candidates.
    std::vector<QZRelationshipDiff> takeWinners()
    {
        std::erase_if(m_diffs, [&](const QZRelationshipDiff &diff) { return std::abs(diff.diff) != m_limit; });
        for (QZRelationshipDiff &diff : m_diffs) {
            if (!diff.comparesAcross)
                diff.secondPlace = m_walks[size_t(diff.side) - 1]->placeOf(diff.second);
        }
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

    /// The direct gaps of one side, by width.
    struct Widths
    {
        std::vector<Width> sorted;
        WidthBuckets buckets;

        explicit Widths(const Gaps &direct)
            : sorted(byWidth(direct))
            , buckets(sorted)
        {}

        static std::vector<Width> byWidth(const Gaps &direct)
        {
            std::vector<Width> widths;
            for (int i = 0; i < int(direct.size()); ++i)
                widths.push_back({direct[i].distance, i});
            std::ranges::sort(widths, {}, &Width::distance);
            return widths;
        }
    };

    /// Tells at a glance most of the gaps that are too far from every width to make a diff within a limit, so that of
    /// the many gaps further out few are compared exactly. It lets through at least every gap that is near enough.
    class NearWidths
    {
    public:
        NearWidths(const std::vector<Width> &widths, double limit)
            : m_limit(limit)
        {
            // A width or a gap that is not finite makes no finite diff.
            std::vector<double> finite;
            for (const Width &width : widths) {
                if (std::isfinite(width.distance))
                    finite.push_back(width.distance);
            }
            if (!std::isfinite(limit)) {
                m_passesAll = true;
                return;
            }
            if (finite.empty())
                return;
            const auto [lowest, highest] = std::ranges::minmax(finite);
            const double span = highest - lowest + 2 * limit;
            // Far wider than the rounding of any of these numbers, so that a gap that rounds near enough is let
            // through. A cell to spare at either end keeps the gaps at the limit from rounding out of range. Cells
            // much finer than the limit would let through hardly fewer gaps, and cost more to clear than comparing
            // those gaps does: the table is made again, finer, as the limit narrows.
            const double cell =
                std::max({span / mostCells, limit / cellsPerLimit, (std::abs(lowest) + std::abs(highest)) * 1e-9});
            if (!(cell > 0) || !std::isfinite(span)) {
                m_passesAll = true;
                return;
            }
            m_origin = lowest - limit - cell;
            m_scale = 1 / cell;
            m_cells = std::min(size_t(span * m_scale) + 4, size_t(mostCells) + 4);
            m_end = double(m_cells);
            m_bits.assign((m_cells + 63) / 64, 0);
            for (const double width : finite)
                mark(cellOf(width - limit, 1), std::min(cellOf(width + limit, -1), m_cells - 1));
        }

        double limit() const { return m_limit; }

        bool mayMatch(double distance) const
        {
            const double cell = (distance - m_origin) * m_scale;
            if (!(cell >= 0 && cell < m_end))
                return m_passesAll;
            const auto place = size_t(cell);
            return m_bits[place / 64] >> (place % 64) & 1;
        }

    private:
        static constexpr double mostCells = 1 << 16;
        static constexpr double cellsPerLimit = 16;

        /// Marks the cells from `first` to `last`, both included.
        void mark(size_t first, size_t last)
        {
            const auto bitsFrom = [](size_t place) { return ~quint64(0) << (place % 64); };
            const size_t firstWord = first / 64, lastWord = last / 64;
            const quint64 upToLast = ~(~quint64(0) << (last % 64) << 1);
            if (firstWord == lastWord) {
                m_bits[firstWord] |= bitsFrom(first) & upToLast;
                return;
            }
            m_bits[firstWord] |= bitsFrom(first);
            std::fill(m_bits.begin() + firstWord + 1, m_bits.begin() + lastWord, ~quint64(0));
            m_bits[lastWord] |= upToLast;
        }

        /// The cell of `distance`, one more towards the widths' end `towards` (1 for the lower, -1 for the upper).
        size_t cellOf(double distance, int towards) const
        {
            const double cell = std::floor((distance - m_origin) * m_scale) - towards;
            return cell > 0 ? size_t(std::min(cell, double(m_cells - 1))) : 0;
        }

        double m_limit;
        bool m_passesAll = false;
        double m_origin = 0;
        double m_scale = 0;
        size_t m_cells = 0;
        double m_end = 0; ///< `m_cells`, ready to compare with.
        std::vector<quint64> m_bits;
    };

    /// Records every direct gap of `side` that `gap` makes a diff within the limit with.
    void compare(QZMatchingDirection side, const QZMatchingRelationship &gap, bool across, int index)
    {
        const Widths &widths = m_widths[size_t(side) - 1];
        const Gaps &direct = m_direct.on(side);
        // Moving widens a leading gap and narrows a trailing one. Between two neighbours, it does both at once.
        const double sign = side == QZMatchingDirection::Leading ? 1 : -1;
        const double share = across && m_direction == QZMatchingDirection::All ? 0.5 : 1;
        const bool isCandidateSide = m_direction.testFlag(side);
        const auto excess = [&](const Width &width) { return (gap.distance - width.distance) * share; };
        const auto isTooNarrow = [&](const Width &w) { return excess(w) > m_limit; };
        auto it = widths.sorted.begin()
                  + widths.buckets.partitionPoint(widths.sorted, gap.distance - m_limit / share, isTooNarrow);
        for (; it != widths.sorted.end() && excess(*it) >= -m_limit; ++it) {
            m_diffs.push_back({direct[it->index], gap, sign * excess(*it), side, across, it->index, {index, 0, 0}});
            if (isCandidateSide)
                m_limit = std::min(m_limit, std::abs(excess(*it)));
        }
    }

    void compareAcross(QZMatchingDirection side)
    {
        const Gaps &gaps = m_direct.on(opposite(side));
        if (m_direct.on(side).empty())
            return;
        for (int i = 0; i < int(gaps.size()); ++i)
            compare(side, gaps[i], true, i);
    }

    /// Compares the direct gaps of `side` with every gap further out in its view.
    void compareFurther(QZMatchingDirection side)
    {
        if (m_direct.on(side).empty() || !m_direct.reachesFurther(side))
            return;
        if (side == QZMatchingDirection::Leading)
            compareFurther<QZMatchingDirection::Leading>();
        else
            compareFurther<QZMatchingDirection::Trailing>();
    }

    template<QZMatchingDirection Side>
    void compareFurther()
    {
        const std::vector<Width> &widths = m_widths[size_t(Side) - 1].sorted;
        std::optional<NearWidths> near;
        const auto wantsGaps = [&](int element) {
            if (element == subject || m_graph.element(element).isDragged)
                return false;
            // Each diff found narrows the limit, and a narrower one lets fewer gaps through.
            if (!near || m_limit < near->limit() / 4)
                near.emplace(widths, m_limit);
            return true;
        };
        const auto gap = [&](const QZMatchingRelationship &gap) {
            if (near->mayMatch(gap.distance)
                && !m_graph.element(Side == QZMatchingDirection::Leading ? gap.leadingElement : gap.trailingElement)
                        .isDragged)
                compare(Side, gap, false, 0);
        };
        m_walks[size_t(Side) - 1] = m_graph.walk<Side>(subject, wantsGaps, gap);
    }

    const SpacingGraph &m_graph;
    DirectGaps m_direct;
    QZMatchingDirections m_direction;
    double m_limit;
    std::array<Widths, 2> m_widths;
    std::array<std::optional<SpacingWalk>, 2> m_walks;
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
    DiffSearch search(graph, direction, distance);
    search.run();

    GuidelineMatch match;
    for (const QZRelationshipDiff &diff : search.takeWinners()) {
        match.offset = diff.diff;
        match.guidelines << guidelineFor(graph, diff.first, orientation)
                         << guidelineFor(graph, diff.second, orientation);
    }
    return match;
}

} // namespace

GuidelineIndex::GuidelineIndex(const EaselGuidelineList &candidates, qsizetype start)
    : m_start(start)
    , m_size(candidates.size())
{
    m_ordered.reserve(size_t(candidates.size()));
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        // A value that is no number matches nothing, and would leave the order undefined.
        if (const double value = valueOf(candidates[i]); std::isfinite(value))
            m_ordered.emplace_back(value, start + i);
    }
    std::ranges::sort(m_ordered);
}

void matchGuideline(const EaselGuideline &guideline, const EaselGuidelineList &candidates, double distance,
                    GuidelineMatch &best, const GuidelineIndex *index)
{
    if (guideline.type.isSpacing())
        return;

    const double value = valueOf(guideline);
    if (index
        && (index->start() + index->size() > candidates.size() || !std::isfinite(value) || !std::isfinite(distance)))
        index = nullptr;
    // The places outside the index, before and after it, and the indexed ones whose values lie within `reach` of
    // `around`, each tested as a plain walk through the list would test it.
    const qsizetype indexedFrom = index ? index->start() : candidates.size();
    const qsizetype indexedTo = index ? index->start() + index->size() : candidates.size();
    const auto visit = [&](double around, double reach, const auto &test) {
        for (qsizetype i = 0; i < indexedFrom; ++i)
            test(i);
        if (index) {
            // Wider than `reach` by more than rounding can move a difference, so that the test decides alone.
            const double margin = (std::abs(around) + std::abs(reach) + 1) * 1e-9;
            const auto &ordered = index->ordered();
            auto entry = std::ranges::lower_bound(ordered, std::pair(around - reach - margin, qsizetype(-1)));
            for (; entry != ordered.end() && entry->first <= around + reach + margin; ++entry)
                test(entry->second);
        }
        for (qsizetype i = indexedTo; i < candidates.size(); ++i)
            test(i);
    };

    std::optional<double> chosen;
    visit(value, distance, [&](qsizetype i) {
        const EaselGuideline &candidate = candidates[i];
        const double candidateValue = valueOf(candidate);
        if (std::abs(candidateValue - value) <= distance && areCompatible(guideline.type, candidate.type))
            chosen = std::min(candidateValue, chosen.value_or(candidateValue));
    });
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
    std::vector<qsizetype> shown;
    visit(*chosen, guidelineTieTolerance, [&](qsizetype i) {
        const EaselGuideline &candidate = candidates[i];
        const double candidateValue = valueOf(candidate);
        if ((isTolerant ? ties(candidateValue, *chosen) : candidateValue == *chosen)
            && areCompatible(guideline.type, candidate.type))
            shown.push_back(i);
    });
    // In the order of the list, as a walk through it finds them.
    std::ranges::sort(shown);
    for (const qsizetype i : shown)
        best.guidelines.append(candidates[i]);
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
