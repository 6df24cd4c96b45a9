#pragma once

#include <figura/path/QZBezierMidPoint.h>

#include <QHash>

namespace qz {

class QZGraphicPath;

/// Leads from the identity of a control point back to a path's points. It holds one entry for each anchor, handle and
/// segment that exists, however often it is asked.
class ControlPointIndex
{
public:
    using MidPoints = QList<std::shared_ptr<QZBezierMidPoint>>;

    explicit ControlPointIndex(const QZGraphicPath &path)
        : m_path(path)
    {}

    /// The list of points, or the closed flag, has changed.
    void invalidate();

    /// The position of the point that has this identity for its anchor or for one of its handles.
    std::optional<int> indexOf(const QUuid &uuid);
    std::optional<int> indexOfAnchor(const QUuid &uuid);

    /// One for each segment, the same for as long as the segment exists. Their locations are not kept up to date.
    const MidPoints &midPoints();

private:
    const QZGraphicPath &m_path;
    QHash<QUuid, int> m_indexes;
    MidPoints m_midPoints;
    bool m_midPointsAreStale = true;
};

} // namespace qz
