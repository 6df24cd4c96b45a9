#pragma once

#include <figura/path/QZBezierMidPoint.h>
#include <figura/path/QZGraphicPath.h>

namespace qz {

/// The machinery of the path, which its public class keeps from hosts: the path's control points and tests come to it
/// here.
class PathInternals
{
public:
    /// New mid points, one for each segment; that of the closing segment comes first.
    static QList<std::shared_ptr<QZBezierMidPoint>> pathMidPoints(const QZGraphicPath &path)
    {
        return path.pathMidPoints();
    }
};

} // namespace qz
