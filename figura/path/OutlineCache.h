#pragma once

#include <figura/path/OutlineGeometry.h>
#include <figura/path/QZBezierPoint.h>

#include <QTransform>

#include <array>

namespace qz {

/// Keeps the painter paths of one outline until its points change. A move only places them anew.
class OutlineCache
{
public:
    /// The list of points, or the closed flag, may have changed. Moves of points are noticed without this.
    void invalidate() { m_seenMoveCount.reset(); }

    /// Call before the accessors below.
    OutlineCache &update(const QZBezierPointList &points, bool closed);

    quint64 revision() const { return m_revision; }
    const Outline &outline() const { return m_outline; }

    /// The outline at `size` with its origin at (0, 0), inset, then mapped by `placement`; none where a coordinate
    /// would leave what Qt can draw on the way, which large but finite stored values can make happen.
    std::optional<QPainterPath> path(QSizeF size, double insetBy, const QTransform &placement);

private:
    struct Placed
    {
        QTransform placement;
        std::optional<QPainterPath> path;
    };
    struct Entry
    {
        QSizeF size;
        double inset;
        std::optional<QPainterPath> atOrigin;
        /// Drawing asks for the upright outline and hit testing for the rotated one, turn and turn about.
        std::array<std::optional<Placed>, 2> placed = {};
    };

    Entry &entry(QSizeF size, double insetBy);

    Outline m_outline;
    bool m_closed = false;
    quint64 m_revision = 0;
    std::optional<quint64> m_seenMoveCount;
    std::vector<Entry> m_entries; ///< Oldest first.
};

} // namespace qz
