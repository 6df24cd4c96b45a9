/*
 * Works out which rectangles face each other along an axis and lists the gaps chained to one of
 * them. SpacingIndex sorts the elements that stay put into bands across the axis, so a query reads
 * only the bands that its rectangle crosses, plus a few loose elements. SpacingGraph gives every
 * element an extent, asks the index about the indexed ones and compares the rest one by one.
 * SpacingWalk records the order in which a depth-first walk reached the elements, from which the
 * gaps, gathered in no order, are sorted afterwards. Positions tie these together, so an index and
 * its graph must number the elements alike.
 */
#include <easel/guides/SpacingGraph.h>

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

namespace qz {
namespace {

/// A band wider than this many times the usual element is not worth splitting an element over.
constexpr double mostBandsPerElement = 16;
/// Keeps band keys well inside the range of whole numbers that a double holds exactly.
constexpr double farthestBand = 1e15;

} // namespace

SpacingExtent SpacingExtent::of(const QRectF &bounds, QZMatchingOrientation orientation, int index)
{
    // A rectangle of negative width or height would otherwise give a `min` above its `max`.
    const QRectF rect = bounds.normalized();
    return orientation == QZMatchingOrientation::horizontal
               ? SpacingExtent{rect.left(), rect.right(), rect.top(), rect.bottom(), index}
               : SpacingExtent{rect.top(), rect.bottom(), rect.left(), rect.right(), index};
}

bool SpacingExtent::leads(const SpacingExtent &trailing) const
{
    // The outcome is close to random and this runs for every pair, so the tests are combined without branches.
    const int apart = max < trailing.min;
    const int facing = int(crossMin < trailing.crossMax) & int(trailing.crossMin < crossMax);
    // The limit is the smallest positive normal number, not the most negative one. So a span from
    // -30 to -20 listed first does not lead one from -10 to -5 listed second, but does if their
    // places in the list are swapped.
    const int reachable = int(max > std::numeric_limits<double>::min()) | int(index > trailing.index);
    return apart & facing & reachable;
}

SpacingIndex::SpacingIndex(const std::vector<QZMatchingElement> &elements, QZMatchingOrientation orientation,
                           int offset)
    : m_orientation(orientation)
    , m_offset(offset)
{
    std::vector<SpacingExtent> extents;
    m_fixed.reserve(elements.size());
    for (int place = 0; place < int(elements.size()); ++place) {
        const QZMatchingElement &element = elements[place];
        // Dragged elements keep an empty slot, so a place here stays the same as in `elements`.
        m_fixed.push_back(element.isDragged ? std::nullopt : std::optional(element.bounds));
        if (!element.isDragged)
            extents.push_back(SpacingExtent::of(element.bounds, orientation, place + offset));
    }
    if (extents.empty())
        return;

    // Bands as wide as the usual element keep both the elements per band and the bands per element few.
    std::vector<double> spans;
    double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
    for (const SpacingExtent &extent : extents) {
        if (std::isfinite(extent.crossMin) && std::isfinite(extent.crossMax)) {
            spans.push_back(extent.crossMax - extent.crossMin);
            lowest = std::min(lowest, extent.crossMin);
            highest = std::max(highest, extent.crossMax);
        }
    }
    if (!spans.empty()) {
        std::ranges::nth_element(spans, spans.begin() + spans.size() / 2);
        // The middle span sets the width, so one huge element does not: spans of 20, 30 and 400
        // give 30. The lower limit keeps the whole range to about 4096 bands even if the usual
        // element is tiny.
        m_bandWidth = std::max(spans[spans.size() / 2], (highest - lowest) / 4096);
    }
    // Elements with no extent across the axis give 0, and a range that overflows gives infinity;
    // neither can divide a coordinate. The negated test catches a width that is not a number too.
    if (!(m_bandWidth > 0) || !std::isfinite(m_bandWidth))
        m_bandWidth = 1;

    std::vector<std::pair<qint64, SpacingExtent>> entries;
    for (const SpacingExtent &extent : extents) {
        // A band is kept sorted along the axis, which a coordinate that is not a number would spoil.
        const auto first = bandOf(extent.crossMin), last = bandOf(extent.crossMax);
        // With bands of 30, a span from 0 to 400 goes into bands 0 to 13, while one from 0 to 600
        // would need 21 and is kept loose.
        if (!first || !last || *last - *first >= mostBandsPerElement || std::isnan(extent.min)
            || std::isnan(extent.max)) {
            m_loose.push_back(extent);
            continue;
        }
        for (qint64 key = *first; key <= *last; ++key)
            entries.emplace_back(key, extent);
    }
    std::ranges::stable_sort(entries, {}, &std::pair<qint64, SpacingExtent>::first);
    // Indexed by position, not by place, hence the extra `offset` slots.
    std::vector<bool> isHeld(elements.size() + offset, false);
    for (auto begin = entries.begin(); begin != entries.end();) {
        const auto end =
            std::find_if(begin, entries.end(), [&](const auto &entry) { return entry.first != begin->first; });
        Band band{begin->first, {}, {}, {}, {}};
        std::vector<SpacingExtent> held, starting;
        for (auto it = begin; it != end; ++it) {
            held.push_back(it->second);
            // Bands come in ascending order, so an element counts as starting only in its lowest
            // one. One that reaches over bands 2 to 4 is held by all three but starts in 2. A
            // query over bands 1 to 3 then meets it once, and a query from band 3 on finds it in
            // the full list there.
            if (!isHeld[it->second.index])
                starting.push_back(it->second);
            isHeld[it->second.index] = true;
        }
        const auto add = [](std::vector<SpacingExtent> &extents, std::vector<Entry> &byMax, std::vector<Entry> &byMin) {
            std::ranges::sort(extents, {}, &SpacingExtent::max);
            for (const SpacingExtent &extent : extents)
                byMax.push_back({extent.max, extent.crossMin, extent.crossMax, extent.index});
            std::ranges::sort(extents, {}, &SpacingExtent::min);
            for (const SpacingExtent &extent : extents)
                byMin.push_back({extent.min, extent.crossMin, extent.crossMax, extent.index});
        };
        add(held, band.byMax, band.byMin);
        add(starting, band.startingByMax, band.startingByMin);
        m_bands.push_back(std::move(band));
        begin = end;
    }
}

std::optional<qint64> SpacingIndex::bandOf(double cross) const
{
    // Rounds down, so with bands of 30, 75 falls into band 2 and -10 into band -1. The negated
    // test below also refuses a value that is not a number, before the cast to a whole number.
    const double band = std::floor(cross / m_bandWidth);
    if (!(std::abs(band) < farthestBand))
        return std::nullopt;
    return qint64(band);
}

bool SpacingIndex::covers(int position) const
{
    // With an offset of 1, position 0 gives place -1, which is not covered.
    const int place = position - m_offset;
    return place >= 0 && place < int(m_fixed.size()) && m_fixed[place].has_value();
}

// Bounds of dragged elements are not compared, so the index outlasts their movement; a change in
// the number of elements, or in which are dragged, ends it. Names and identifiers are ignored.
bool SpacingIndex::describes(const std::vector<QZMatchingElement> &elements) const
{
    if (elements.size() != m_fixed.size())
        return false;
    for (size_t place = 0; place < elements.size(); ++place) {
        const std::optional<QRectF> &fixed = m_fixed[place];
        if (elements[place].isDragged != !fixed.has_value())
            return false;
        // Exactly the same, not Qt's fuzzy equality: a gap may hang on the last digit.
        if (fixed
            && (fixed->x() != elements[place].bounds.x() || fixed->y() != elements[place].bounds.y()
                || fixed->width() != elements[place].bounds.width()
                || fixed->height() != elements[place].bounds.height()))
            return false;
    }
    return true;
}

// The index is built from `m_elements`, since the parameter has been moved from by then. This
// relies on `m_elements` being declared before `m_index`.
SpacingGraph::SpacingGraph(std::vector<QZMatchingElement> elements, QZMatchingOrientation orientation)
    : m_elements(std::move(elements))
    , m_index(std::make_shared<SpacingIndex>(m_elements, orientation, 0))
{
    addExtents();
}

// Each position that the index covers must hold the same bounds in `elements`, shifted by the
// index's offset. Nothing checks this, and the facing searches would then disagree with the
// extents kept here.
SpacingGraph::SpacingGraph(std::shared_ptr<const SpacingIndex> index, std::vector<QZMatchingElement> elements)
    : m_elements(std::move(elements))
    , m_index(std::move(index))
{
    addExtents();
}

void SpacingGraph::addExtents()
{
    m_extents.reserve(m_elements.size());
    for (int index = 0; index < size(); ++index) {
        const QZMatchingElement &element = m_elements[index];
        m_extents.push_back(SpacingExtent::of(element.bounds, m_index->orientation(), index));
        // Whatever the index leaves out has to be listed here, or no search would find it.
        if (!m_index->covers(index) || element.isDragged)
            m_unindexed.push_back(m_extents.back());
    }
}

QZMatchingRelationship SpacingGraph::gapBetween(int leading, int trailing) const
{
    // Does not check the link: an end at 40 and a start at 55 give 15, but overlapping elements
    // would give a negative distance.
    return {leading, trailing, m_extents[trailing].min - m_extents[leading].max};
}

bool SpacingGraph::areLinked(int leading, int trailing) const
{
    return m_extents[leading].leads(m_extents[trailing]);
}

bool SpacingGraph::hasNeighbourBesides(int element, int except) const
{
    bool found = false;
    // The assignment is intended: the visitor returns false, which ends the search, at the first
    // element other than `except`. The second side is searched only if the first had none.
    const auto visit = [&](int other, double) { return !(found = other != except); };
    forEachFacing<true>(element, visit);
    if (!found)
        forEachFacing<false>(element, visit);
    return found;
}

std::vector<int> SpacingGraph::neighbours(int element, QZMatchingDirection side) const
{
    std::vector<int> found;
    const auto visit = [&](int other, double) {
        found.push_back(other);
        return true;
    };
    if (side == QZMatchingDirection::Leading)
        forEachFacing<true>(element, visit);
    else
        forEachFacing<false>(element, visit);
    return found;
}

bool SpacingGraph::hasNeighbour(int element, QZMatchingDirection side) const
{
    bool found = false;
    const auto visit = [&](int, double) { return !(found = true); };
    if (side == QZMatchingDirection::Leading)
        forEachFacing<true>(element, visit);
    else
        forEachFacing<false>(element, visit);
    return found;
}

namespace {

/// Where `other` stands among the gaps of `from`: first those to the elements listed after it, last first, then those
/// to the elements before it, first first.
int orderAmongGaps(int from, int other, int size)
{
    // Among 5 elements, seen from 2, the order is 4, 3, 0, 1, with keys 1, 2, 5 and 6. The walk
    // takes its branches in this same order, and `placeOf` relies on that.
    return other > from ? size - other : size + other;
}

} // namespace

// Say 0 faces 1 and 2, and 1 faces 2. From 0 the walk reaches 2, then 1. The gap 0-2 gets place
// (1, 0, 1), 0-1 gets (2, 0, 2), and 1-2, from an element without branches, gets (3, -1, 1), so
// they are listed in that order.
SpacingWalk::Place SpacingWalk::placeOf(const QZMatchingRelationship &gap) const
{
    const int from = m_towardsLeading ? gap.trailingElement : gap.leadingElement;
    const int to = m_towardsLeading ? gap.leadingElement : gap.trailingElement;
    const int size = int(m_reachedAt.size());
    const int order = orderAmongGaps(from, to, size);
    // The gap is listed just before the walk takes the first branch that it does not come before, or once all
    // branches are done.
    const auto children =
        std::span(m_children).subspan(m_firstChild[from], m_firstChild[from + 1] - m_firstChild[from]);
    // The branches were stored in the order they were taken, so they are sorted by this key and
    // can be searched by halving.
    const auto next =
        std::ranges::partition_point(children, [&](int child) { return orderAmongGaps(from, child, size) < order; });
    return {next == children.end() ? m_endOfBranch[from] : m_reachedAt[*next], -m_depth[from], order};
}

// -1 marks an element as not reached. The marks take one bit per element, rounded up to whole
// words: 65 elements need two.
SpacingWalk::SpacingWalk(int size, bool towardsLeading)
    : m_towardsLeading(towardsLeading)
    , m_reachedAt(size, -1)
    , m_depth(size, 0)
    , m_marks((size_t(size) + 63) / 64)
{}

template<QZMatchingDirection Side>
std::vector<QZMatchingRelationship> SpacingGraph::view(int element) const
{
    std::vector<QZMatchingRelationship> gaps;
    const SpacingWalk walk = this->walk<Side>(
        element, [](int) { return true; }, [&](const QZMatchingRelationship &gap) { gaps.push_back(gap); });
    // Places can be worked out only now, because the walk fills in its branches and their ends
    // after it has reached everything.
    std::vector<std::pair<SpacingWalk::Place, QZMatchingRelationship>> placed;
    for (const QZMatchingRelationship &gap : gaps)
        placed.emplace_back(walk.placeOf(gap), gap);
    std::ranges::sort(placed, {}, &std::pair<SpacingWalk::Place, QZMatchingRelationship>::first);
    for (size_t i = 0; i < placed.size(); ++i)
        gaps[i] = placed[i].second;
    return gaps;
}

std::vector<QZMatchingRelationship> SpacingGraph::leadingRelationships(int element) const
{
    return view<QZMatchingDirection::Leading>(element);
}

std::vector<QZMatchingRelationship> SpacingGraph::trailingRelationships(int element) const
{
    return view<QZMatchingDirection::Trailing>(element);
}

QString SpacingGraph::description(const QZMatchingRelationship &relationship) const
{
    QString distance = QString::number(relationship.distance, 'f', QLocale::FloatingPointShortest);
    // The shortest form of a whole number has no point, so 15 becomes 15.0 while 12.5 stays as it
    // is.
    if (!distance.contains(u'.'))
        distance += u".0";
    // One call fills in all three, so a name that itself contains %3 is left alone.
    return QStringLiteral("leading:%1 trailing:%2 distance: %3")
        .arg(element(relationship.leadingElement).name, element(relationship.trailingElement).name, distance);
}

} // namespace qz
