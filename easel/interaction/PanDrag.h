#pragma once

#include <easel/interaction/Drag.h>

namespace qz {

/// Scrolls so that the canvas point that was pressed stays under the pointer, as far as the view can follow.
class PanDrag final : public Drag
{
public:
    PanDrag(EaselViewController &canvas, const PointerState &press);

    bool editsDocument() const override { return false; }
    void begin(const PointerState &press) override;
    void update(const PointerState &pointer) override;

private:
    QPointF m_grabbedPoint;
};

} // namespace qz
