#pragma once

#include <figura/path/QZBezierPoint.h>

namespace qz {

/// Stands in the middle of a segment, where the user can insert a point. Never part of an outline, and never stored.
class QZBezierMidPoint : public QZBezierPoint
{
public:
    /// `leading` and `trailing` are the path's own points at the start and the end of the segment.
    QZBezierMidPoint(QPointF point, QZBezierPointPtr leading, QZBezierPointPtr trailing);

    /// Throws for every message.
    [[noreturn]] static QZBezierPointPtr fromProtoData(const wire::Graphics_Path_BezierPoint &message);

    /// A mid point of the same segment.
    QZBezierPointPtr copy() const override;
    /// Ignores anything but a mid point.
    void copyProperties(const QZBezierPoint &from) override;

    const QZBezierPointPtr &leading() const { return m_leading; }
    const QZBezierPointPtr &trailing() const { return m_trailing; }

    /// The incoming and outgoing handle of the point that splits the segment's curve in half.
    std::pair<QPointF, QPointF> arcControlPoints() const;

    /// The point that takes this one's place and identity in the outline. It is curved if either neighbour is.
    QZBezierPointPtr toPathPoint() const;

private:
    QZBezierPointPtr m_leading;
    QZBezierPointPtr m_trailing;
};

} // namespace qz
