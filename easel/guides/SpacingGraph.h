#pragma once

#include <QFlags>
#include <QRectF>
#include <QString>
#include <QUuid>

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

    /// Calls `visit` with the position of every indexed element that leads (or trails) `extent`, in no particular
    /// order, until it returns false.
    template<bool TowardsLeading, typename Visit>
    void forEachFacing(const SpacingExtent &extent, Visit &&visit) const;

private:
    struct Band
    {
        qint64 key;
        std::vector<SpacingExtent> byMax; ///< Ascending `max`.
        std::vector<SpacingExtent> byMin; ///< Ascending `min`.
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

    bool areLinked(int leading, int trailing) const;
    /// Whether the element is linked to any but `except`.
    bool hasNeighbourBesides(int element, int except) const;

    /// Every gap chained to the element on that side, depth first and each once.
    std::vector<QZMatchingRelationship> leadingRelationships(int element) const;
    std::vector<QZMatchingRelationship> trailingRelationships(int element) const;

    QString description(const QZMatchingRelationship &relationship) const;

private:
    void addExtents();
    template<bool TowardsLeading, typename Visit>
    void forEachFacing(int element, Visit &&visit) const;
    template<bool TowardsLeading>
    std::vector<QZMatchingRelationship> walk(int start) const;

    std::vector<QZMatchingElement> m_elements;
    std::shared_ptr<const SpacingIndex> m_index;
    std::vector<SpacingExtent> m_extents;
    /// Those not in the index, which are compared one by one.
    std::vector<SpacingExtent> m_unindexed;
};

} // namespace qz
