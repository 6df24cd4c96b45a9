#pragma once

#include <QFlags>
#include <QRectF>
#include <QString>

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
};

/// The gap between two facing elements, which it names by their positions in the graph.
struct QZMatchingRelationship
{
    int leadingElement = 0;
    int trailingElement = 0;
    double distance = 0; ///< Always greater than 0.

    bool operator==(const QZMatchingRelationship &) const = default;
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

    int size() const { return int(m_elements.size()); }
    const QZMatchingElement &element(int index) const { return m_elements[index]; }

    bool areLinked(int leading, int trailing) const;

    /// Every gap chained to the element on that side, depth first and each once.
    std::vector<QZMatchingRelationship> leadingRelationships(int element) const;
    std::vector<QZMatchingRelationship> trailingRelationships(int element) const;

    QString description(const QZMatchingRelationship &relationship) const;

private:
    struct Extent
    {
        double min, max;
        double crossMin, crossMax;
        int index;

        bool leads(const Extent &trailing) const;
    };

    template<QZMatchingDirection Side>
    std::vector<QZMatchingRelationship> walk(int start) const;

    std::vector<QZMatchingElement> m_elements;
    std::vector<Extent> m_extents;
};

} // namespace qz
