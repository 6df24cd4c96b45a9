#pragma once

#include <easel/element/EaselControlPoint.h>
#include <figura/path/OutlineGeometry.h>
#include <figura/path/QZBezierPoint.h>

namespace qz {

/// A drag of the anchors of a free path, or of one curve handle. Every step starts again from the state at the start,
/// so only the latest counts.
class PointDrag
{
public:
    /// `dragged` are positions in `points`, each once. With `handle`, only that handle of the one dragged point moves.
    PointDrag(QZBezierPointList points, bool closed, const QRectF &frame, QList<int> dragged,
              std::optional<EaselControlPointType> handle);

    /// Puts the points where the drag has taken them, in unit coordinates of the frame of refit().
    void step(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers);

    QRectF startFrame() const { return m_startFrame; }
    bool startedFitted() const { return isFitted(m_start, m_closed, m_startFrame); }
    /// From the frame at the start to the one that the latest step asks for.
    const Refit &refit() const { return m_refit; }
    /// Whether the latest step has left a dragged point or the frame anywhere but at its start.
    bool hasChanged() const { return m_hasChanged; }

    /// The dragged points, each with the place where it started in the frame of refit().
    QList<std::pair<QZBezierPointPtr, BezierGeometry>> origins() const;

private:
    QZBezierPointList m_points;
    Outline m_start;
    bool m_closed;
    QRectF m_startFrame;
    QList<int> m_dragged;
    std::optional<EaselControlPointType> m_handle;
    Refit m_refit;
    bool m_hasChanged = false;
};

} // namespace qz
