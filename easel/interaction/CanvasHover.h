#pragma once

#include <easel/canvas/HitTesting.h>
#include <easel/interaction/Drag.h>

namespace qz {

/// While no button is down, shows by cursor and read-out what a press would do.
class CanvasHover
{
public:
    explicit CanvasHover(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(CanvasHover)

    void pointerMoved(const PointerState &pointer);
    /// The pointer is over a ruler, over a view that covers the canvas, or beyond.
    void pointerLeft();
    void modifiersChanged(const PointerState &pointer);

private:
    using Hit = std::optional<EaselElementHit>;

    QCursor toolCursor(QPointF point);
    std::optional<QCursor> selectingCursor(const PointerState &pointer, const Hit &hit);
    void updateReadOut(QPointF point, const Hit &hit);
    void leaveInteractiveElement();

    EaselViewController &m_canvas;
    std::weak_ptr<EaselElement> m_interactiveElement; ///< Under the pointer at the last movement.
};

} // namespace qz
