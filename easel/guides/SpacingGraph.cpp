#include <easel/guides/SpacingGraph.h>

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace qz {
namespace {

/// A band wider than this many times the usual element is not worth splitting an element over.
constexpr double mostBandsPerElement = 16;
/// Keeps band keys well inside the range of whole numbers that a double holds exactly.
constexpr double farthestBand = 1e15;

} // namespace

SpacingExtent SpacingExtent::of(const QRectF &bounds, QZMatchingOrientation orientation, int index)
{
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
        m_bandWidth = std::max(spans[spans.size() / 2], (highest - lowest) / 4096);
    }
    if (!(m_bandWidth > 0) || !std::isfinite(m_bandWidth))
        m_bandWidth = 1;

    std::vector<std::pair<qint64, SpacingExtent>> entries;
    for (const SpacingExtent &extent : extents) {
        // A band is kept sorted along the axis, which a coordinate that is not a number would spoil.
        const auto first = bandOf(extent.crossMin), last = bandOf(extent.crossMax);
        if (!first || !last || *last - *first >= mostBandsPerElement || std::isnan(extent.min)
            || std::isnan(extent.max)) {
            m_loose.push_back(extent);
            continue;
        }
        for (qint64 key = *first; key <= *last; ++key)
            entries.emplace_back(key, extent);
    }
    std::ranges::stable_sort(entries, {}, &std::pair<qint64, SpacingExtent>::first);
    for (auto begin = entries.begin(); begin != entries.end();) {
        const auto end =
            std::find_if(begin, entries.end(), [&](const auto &entry) { return entry.first != begin->first; });
        Band band{begin->first, {}, {}};
        for (auto it = begin; it != end; ++it)
            band.byMax.push_back(it->second);
        band.byMin = band.byMax;
        std::ranges::sort(band.byMax, {}, &SpacingExtent::max);
        std::ranges::sort(band.byMin, {}, &SpacingExtent::min);
        m_bands.push_back(std::move(band));
        begin = end;
    }
}

std::optional<qint64> SpacingIndex::bandOf(double cross) const
{
    const double band = std::floor(cross / m_bandWidth);
    if (!(std::abs(band) < farthestBand))
        return std::nullopt;
    return qint64(band);
}

bool SpacingIndex::covers(int position) const
{
    const int place = position - m_offset;
    return place >= 0 && place < int(m_fixed.size()) && m_fixed[place].has_value();
}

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

template<bool TowardsLeading, typename Visit>
void SpacingIndex::forEachFacing(const SpacingExtent &extent, Visit &&visit) const
{
    const auto faces = [&](const SpacingExtent &other) {
        return TowardsLeading ? other.leads(extent) : extent.leads(other);
    };
    for (const SpacingExtent &other : m_loose) {
        if (faces(other) && !visit(other.index))
            return;
    }
    if (m_bands.empty())
        return;

    // An element that lies in several bands is taken from the first that it shares with `extent`.
    const double firstKey = double(m_bands.front().key), lastKey = double(m_bands.back().key);
    const double from = std::max(std::floor(extent.crossMin / m_bandWidth), firstKey);
    const double to = std::min(std::floor(extent.crossMax / m_bandWidth), lastKey);
    if (!(from <= to))
        return;
    const auto isFirstShared = [&](const SpacingExtent &other, qint64 key) {
        return bandOf(std::max(other.crossMin, extent.crossMin)) == key;
    };
    auto band = std::ranges::lower_bound(m_bands, qint64(from), {}, &Band::key);
    for (; band != m_bands.end() && band->key <= qint64(to); ++band) {
        if constexpr (TowardsLeading) {
            const auto end = std::ranges::lower_bound(band->byMax, extent.min, {}, &SpacingExtent::max);
            for (auto other = band->byMax.begin(); other != end; ++other) {
                if (faces(*other) && isFirstShared(*other, band->key) && !visit(other->index))
                    return;
            }
        } else {
            const auto begin = std::ranges::upper_bound(band->byMin, extent.max, {}, &SpacingExtent::min);
            for (auto other = begin; other != band->byMin.end(); ++other) {
                if (faces(*other) && isFirstShared(*other, band->key) && !visit(other->index))
                    return;
            }
        }
    }
}

SpacingGraph::SpacingGraph(std::vector<QZMatchingElement> elements, QZMatchingOrientation orientation)
    : m_elements(std::move(elements))
    , m_index(std::make_shared<SpacingIndex>(m_elements, orientation, 0))
{
    addExtents();
}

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
        if (!m_index->covers(index) || element.isDragged)
            m_unindexed.push_back(m_extents.back());
    }
}

bool SpacingGraph::areLinked(int leading, int trailing) const
{
    return m_extents[leading].leads(m_extents[trailing]);
}

template<bool TowardsLeading, typename Visit>
void SpacingGraph::forEachFacing(int element, Visit &&visit) const
{
    const SpacingExtent &extent = m_extents[element];
    for (const SpacingExtent &other : m_unindexed) {
        if ((TowardsLeading ? other.leads(extent) : extent.leads(other)) && !visit(other.index))
            return;
    }
    m_index->forEachFacing<TowardsLeading>(extent, visit);
}

bool SpacingGraph::hasNeighbourBesides(int element, int except) const
{
    bool found = false;
    const auto visit = [&](int other) { return !(found = other != except); };
    forEachFacing<true>(element, visit);
    if (!found)
        forEachFacing<false>(element, visit);
    return found;
}

template<bool TowardsLeading>
std::vector<QZMatchingRelationship> SpacingGraph::walk(int start) const
{
    std::vector<QZMatchingRelationship> gaps;
    std::vector<char> expanded(m_elements.size(), false);
    // The neighbours of the element being expanded, one bit each, read out in order without sorting them.
    std::vector<quint64> marks((m_elements.size() + 63) / 64);
    struct Step
    {
        int from, to;
    };
    std::vector<Step> pending;

    // An element's own gaps run to the elements listed after it, last first, then to those before it, first first.
    // They go onto the stack in the opposite order.
    const auto expand = [&](int from) {
        expanded[from] = true;
        int lowest = from, highest = from;
        forEachFacing<TowardsLeading>(from, [&](int other) {
            marks[size_t(other) / 64] |= quint64(1) << (other % 64);
            lowest = std::min(lowest, other);
            highest = std::max(highest, other);
            return true;
        });
        const int home = from / 64;
        for (int word = home; word >= lowest / 64; --word) {
            quint64 bits = marks[word] & (word == home ? (quint64(1) << (from % 64)) - 1 : ~quint64(0));
            for (; bits; bits &= ~(quint64(1) << (63 - std::countl_zero(bits))))
                pending.push_back({from, word * 64 + 63 - std::countl_zero(bits)});
        }
        for (int word = home; word <= highest / 64; ++word) {
            quint64 bits = marks[word] & (word == home ? ~((quint64(2) << (from % 64)) - 1) : ~quint64(0));
            for (; bits; bits &= bits - 1)
                pending.push_back({from, word * 64 + std::countr_zero(bits)});
        }
        std::fill(marks.begin() + lowest / 64, marks.begin() + highest / 64 + 1, 0);
    };

    expand(start);
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const SpacingExtent &leading = m_extents[TowardsLeading ? step.to : step.from];
        const SpacingExtent &trailing = m_extents[TowardsLeading ? step.from : step.to];
        gaps.push_back({leading.index, trailing.index, trailing.min - leading.max});
        if (!expanded[step.to])
            expand(step.to);
    }
    return gaps;
}

std::vector<QZMatchingRelationship> SpacingGraph::leadingRelationships(int element) const
{
    return walk<true>(element);
}

std::vector<QZMatchingRelationship> SpacingGraph::trailingRelationships(int element) const
{
    return walk<false>(element);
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
