#pragma once

#include <QFlags>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace qz {

/// The axis along which gaps are measured.
enum class QZMatchingOrientation { horizontal, vertical };

/// The sides of a rectangle: leading is left or above, trailing is right or below.
enum class QZMatchingDirection : unsigned { None = 0, Leading = 1, Trailing = 2, All = Leading | Trailing };
Q_DECLARE_FLAGS(QZMatchingDirections, QZMatchingDirection)
Q_DECLARE_OPERATORS_FOR_FLAGS(QZMatchingDirections)

/// A rectangle that takes part in equal spacing.
struct QZMatchingElement
{
    QRectF bounds;
    /// The element is being dragged, so `bounds` is only where the previous step left it.
    bool isDragged = false;
    QString name = {}; ///< For descriptions only.
    QUuid uuid = {};   ///< Of the element, which a resize of it leaves out.
};

/// The gap between two facing elements, which it names by their positions in the graph.
struct QZMatchingRelationship
{
    int leadingElement = 0;
    int trailingElement = 0;
    double distance = 0; ///< Always greater than 0.

    bool operator==(const QZMatchingRelationship &) const = default;
};

/// One element's span along the axis and across it.
struct SpacingExtent
{
    double min, max;
    double crossMin, crossMax;
    int index; ///< The element's position in the graph.

    static SpacingExtent of(const QRectF &bounds, QZMatchingOrientation orientation, int index);
    /// Whether this one is the leading element of a gap whose trailing element is `trailing`.
    bool leads(const SpacingExtent &trailing) const;
};

/// The elements of a drag that stay put, sorted into bands across the axis, so that the elements facing a rectangle
/// are found among its band's neighbours rather than among all of them. Build it once a drag.
class SpacingIndex
{
public:
    /// Leaves the dragged elements out. An element's position in a graph is its place in `elements` plus `offset`.
    SpacingIndex(const std::vector<QZMatchingElement> &elements, QZMatchingOrientation orientation, int offset);

    QZMatchingOrientation orientation() const { return m_orientation; }
    int offset() const { return m_offset; }
    /// Whether the element at that position of a graph is in the index.
    bool covers(int position) const;
    /// Whether `elements` hold the same elements that stay put, at the same places.
    bool describes(const std::vector<QZMatchingElement> &elements) const;

    /// Calls `visit` with the position of every indexed element that leads (or trails) `extent` and the width of the
    /// gap between them, in no particular order, until it returns false.
    template<bool TowardsLeading, typename Visit>
    void forEachFacing(const SpacingExtent &extent, Visit &&visit) const;

private:
    /// An element as a band holds it: what a search looks at for each, together.
    struct Entry
    {
        double along; ///< The end that faces the searched element: `max` when sorted by it, otherwise `min`.
        double crossMin, crossMax;
        int index;
    };
    /// The elements that reach into a band, in two orders. A search takes every element from the first band that it
    /// shares with the searched element, so in the bands after that it needs only those that start there.
    struct Band
    {
        qint64 key;
        std::vector<Entry> byMax; ///< Ascending `max`.
        std::vector<Entry> byMin; ///< Ascending `min`.
        std::vector<Entry> startingByMax, startingByMin;
    };

    std::optional<qint64> bandOf(double cross) const;

    QZMatchingOrientation m_orientation;
    int m_offset;
    std::vector<std::optional<QRectF>> m_fixed; ///< The bounds of each element that stays put, by its place.
    double m_bandWidth = 1;
    std::vector<Band> m_bands; ///< By ascending key.
    /// Too large or too far out to sort into bands: each query looks at all of them.
    std::vector<SpacingExtent> m_loose;
};

/// Where a walk along one side of an element reached the elements chained to it, which is all it takes to put the gaps
/// out of them in the order of that element's view.
class SpacingWalk
{
public:
    /// Sorts as the gap stands in the view.
    struct Place
    {
        int reachedBefore; ///< How many elements the walk had reached when it came to the gap.
        int depth;         ///< Negated, so that the element that the walk reached last lists its gaps first.
        int order;         ///< Among the gaps of one element.

        auto operator<=>(const Place &) const = default;
    };

    /// The gap must lead out of an element that the walk reached.
    Place placeOf(const QZMatchingRelationship &gap) const;

private:
    friend class SpacingGraph;

    SpacingWalk(int size, bool towardsLeading);
    /// Goes depth first from `start`. `expand(element)` must pass every element that `element` faces on the walk's
    /// side to `noteNeighbour`.
    template<typename Expand>
    void run(int start, Expand &&expand);
    void noteNeighbour(int element)
    {
        if (m_reachedAt[element] < 0) {
            m_marks[size_t(element) / 64] |= quint64(1) << (element % 64);
            m_lowestMark = std::min(m_lowestMark, element);
            m_highestMark = std::max(m_highestMark, element);
        }
    }

    bool m_towardsLeading;
    std::vector<int> m_reachedAt; ///< Per element, how many had been reached before it, or -1.
    std::vector<int> m_depth;
    std::vector<int> m_endOfBranch; ///< Per element, how many had been reached once all it leads to had been.
    std::vector<int> m_firstChild;  ///< Per element, where its branches start in `m_children`; one more at the end.
    std::vector<int> m_children;    ///< The elements first reached from each element, in the order they were.

    /// While the walk runs: the neighbours not yet reached of the element being expanded, one bit each, so that they
    /// are read out in order without sorting them.
    std::vector<quint64> m_marks;
    int m_lowestMark = 0, m_highestMark = 0;
};

/// Which rectangles face each other along one axis.
///
/// Two rectangles are linked when they lie strictly apart along the axis and overlap across it; touching is not
/// overlapping. Every such pair is linked, not only nearest neighbours. One that lies wholly at or before 0 is
/// linked only to those listed before it. Links are found on demand, so a walk pays only for what it reaches.
class SpacingGraph
{
public:
    SpacingGraph(std::vector<QZMatchingElement> elements, QZMatchingOrientation orientation);
    /// The elements that `index` describes are looked up in it; the others, such as the dragged ones, are not.
    SpacingGraph(std::shared_ptr<const SpacingIndex> index, std::vector<QZMatchingElement> elements);

    int size() const { return int(m_elements.size()); }
    const QZMatchingElement &element(int index) const { return m_elements[index]; }
    QZMatchingOrientation orientation() const { return m_index->orientation(); }
    /// The gap between two elements that are linked.
    QZMatchingRelationship gapBetween(int leading, int trailing) const;

    bool areLinked(int leading, int trailing) const;
    /// Whether the element is linked to any but `except`.
    bool hasNeighbourBesides(int element, int except) const;

    /// The elements that the element faces on that side, in no particular order.
    std::vector<int> neighbours(int element, QZMatchingDirection side) const;
    /// Whether the element faces anything on that side.
    bool hasNeighbour(int element, QZMatchingDirection side) const;

    /// Every gap chained to the element on that side, depth first and each once.
    std::vector<QZMatchingRelationship> leadingRelationships(int element) const;
    std::vector<QZMatchingRelationship> trailingRelationships(int element) const;

    /// Takes the gaps of a view without listing them in its order, which for thousands of elements is slow to do and
    /// more than a search needs. Reaches the elements chained to `start` on that side, as the view does, and asks
    /// `wantsGaps(element)` for each, `start` first; if it returns true, passes every gap that leads out of the element
    /// to `gap`, in no particular order.
    template<QZMatchingDirection Side, typename WantsGaps, typename Gap>
    SpacingWalk walk(int start, WantsGaps &&wantsGaps, Gap &&gap) const;

    QString description(const QZMatchingRelationship &relationship) const;

private:
    void addExtents();
    template<bool TowardsLeading, typename Visit>
    void forEachFacing(int element, Visit &&visit) const;
    template<QZMatchingDirection Side>
    std::vector<QZMatchingRelationship> view(int element) const;

    std::vector<QZMatchingElement> m_elements;
    std::shared_ptr<const SpacingIndex> m_index;
    std::vector<SpacingExtent> m_extents;
    /// Those not in the index, which are compared one by one.
    std::vector<SpacingExtent> m_unindexed;
};

template<typename Expand>
inline void SpacingWalk::run(int start, Expand &&expand)
{
    const int count = int(m_reachedAt.size());
    std::vector<int> parent(count, -1);
    std::vector<int> reached;
    // The elements that each element on the way may branch to, in order; one that has been reached by then is passed.
    std::vector<int> branches;
    struct Visit
    {
        int element;
        size_t firstBranch, nextBranch, endOfBranches;
    };
    std::vector<Visit> path;

    const auto reach = [&](int element, int from) {
        m_reachedAt[element] = int(reached.size());
        reached.push_back(element);
        parent[element] = from;
        m_depth[element] = from < 0 ? 0 : m_depth[from] + 1;

        m_lowestMark = m_highestMark = element;
        expand(element);
        const size_t first = branches.size();
        const int home = element / 64;
        for (int word = m_highestMark / 64; word >= home; --word) {
            quint64 bits = m_marks[word] & (word == home ? ~((quint64(2) << (element % 64)) - 1) : ~quint64(0));
            for (; bits; bits &= ~(quint64(1) << (63 - std::countl_zero(bits))))
                branches.push_back(word * 64 + 63 - std::countl_zero(bits));
        }
        for (int word = m_lowestMark / 64; word <= home; ++word) {
            quint64 bits = m_marks[word] & (word == home ? (quint64(1) << (element % 64)) - 1 : ~quint64(0));
            for (; bits; bits &= bits - 1)
                branches.push_back(word * 64 + std::countr_zero(bits));
        }
        std::fill(m_marks.begin() + m_lowestMark / 64, m_marks.begin() + m_highestMark / 64 + 1, 0);
        path.push_back({element, first, first, branches.size()});
    };

    reach(start, -1);
    while (!path.empty()) {
        Visit &top = path.back();
        if (top.nextBranch == top.endOfBranches) {
            branches.resize(top.firstBranch);
            path.pop_back();
            continue;
        }
        const int next = branches[top.nextBranch++];
        if (m_reachedAt[next] < 0)
            reach(next, top.element);
    }
    m_marks = {};

    m_endOfBranch.assign(count, 0);
    for (auto element = reached.rbegin(); element != reached.rend(); ++element) {
        int &end = m_endOfBranch[*element];
        end = std::max(end, m_reachedAt[*element] + 1);
        if (parent[*element] >= 0)
            m_endOfBranch[parent[*element]] = std::max(m_endOfBranch[parent[*element]], end);
    }
    m_firstChild.assign(count + 1, 0);
    for (const int element : reached) {
        if (parent[element] >= 0)
            ++m_firstChild[parent[element] + 1];
    }
    for (int element = 0; element < count; ++element)
        m_firstChild[element + 1] += m_firstChild[element];
    m_children.resize(reached.size() - 1);
    std::vector<int> filled(m_firstChild.begin(), m_firstChild.end() - 1);
    for (const int element : reached) {
        if (parent[element] >= 0)
            m_children[filled[parent[element]]++] = element;
    }
}

template<bool TowardsLeading, typename Visit>
inline void SpacingIndex::forEachFacing(const SpacingExtent &extent, Visit &&visit) const
{
    for (const SpacingExtent &other : m_loose) {
        if (TowardsLeading ? other.leads(extent) && !visit(other.index, extent.min - other.max)
                           : extent.leads(other) && !visit(other.index, other.min - extent.max))
            return;
    }
    if (m_bands.empty())
        return;

    const double firstKey = double(m_bands.front().key), lastKey = double(m_bands.back().key);
    const double from = std::max(std::floor(extent.crossMin / m_bandWidth), firstKey);
    const double to = std::min(std::floor(extent.crossMax / m_bandWidth), lastKey);
    if (!(from <= to))
        return;
    const auto first = std::ranges::lower_bound(m_bands, qint64(from), {}, &Band::key);
    // Whether the element lies apart along the axis is settled by where the band's sorting puts it. The rest is close
    // to random and runs for every element the search passes, so the tests are combined without branches.
    const auto faces = [&](const Entry &other) {
        const int facing = int(other.crossMin < extent.crossMax) & int(extent.crossMin < other.crossMax);
        const int reachable =
            TowardsLeading ? int(other.along > std::numeric_limits<double>::min()) | int(other.index > extent.index)
                           : int(extent.max > std::numeric_limits<double>::min()) | int(extent.index > other.index);
        return bool(facing & reachable);
    };
    for (auto band = first; band != m_bands.end() && band->key <= qint64(to); ++band) {
        if constexpr (TowardsLeading) {
            const std::vector<Entry> &entries = band == first ? band->byMax : band->startingByMax;
            const auto end = std::ranges::lower_bound(entries, extent.min, {}, &Entry::along);
            for (auto other = entries.begin(); other != end; ++other) {
                if (faces(*other) && !visit(other->index, extent.min - other->along))
                    return;
            }
        } else {
            const std::vector<Entry> &entries = band == first ? band->byMin : band->startingByMin;
            const auto begin = std::ranges::upper_bound(entries, extent.max, {}, &Entry::along);
            for (auto other = begin; other != entries.end(); ++other) {
                if (faces(*other) && !visit(other->index, other->along - extent.max))
                    return;
            }
        }
    }
}

template<bool TowardsLeading, typename Visit>
inline void SpacingGraph::forEachFacing(int element, Visit &&visit) const
{
    const SpacingExtent &extent = m_extents[element];
    for (const SpacingExtent &other : m_unindexed) {
        if (TowardsLeading ? other.leads(extent) && !visit(other.index, extent.min - other.max)
                           : extent.leads(other) && !visit(other.index, other.min - extent.max))
            return;
    }
    m_index->forEachFacing<TowardsLeading>(extent, visit);
}

template<QZMatchingDirection Side, typename WantsGaps, typename Gap>
SpacingWalk SpacingGraph::walk(int start, WantsGaps &&wantsGaps, Gap &&gap) const
{
    constexpr bool towardsLeading = Side == QZMatchingDirection::Leading;
    SpacingWalk walk(size(), towardsLeading);
    walk.run(start, [&](int element) {
        const bool wanted = wantsGaps(element);
        forEachFacing<towardsLeading>(element, [&](int other, double distance) {
            if (wanted)
                gap(towardsLeading ? QZMatchingRelationship{other, element, distance}
                                   : QZMatchingRelationship{element, other, distance});
            walk.noteNeighbour(other);
            return true;
        });
    });
    return walk;
}

} // namespace qz
