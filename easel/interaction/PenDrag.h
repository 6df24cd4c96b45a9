#pragma once

#include <easel/interaction/ControlPointDrag.h>
#include <platform/UndoManager.h>

namespace qz {

/// Adds a point to the path being drawn; dragging then pulls a curve handle out of it. All of it is one undo step: an
/// explicit group on the document's undo manager, held by a gesture from the press to the release, so that undo is
/// offered meanwhile. An undo or redo that arrives then ends the drag first, which closes the group, and then takes
/// back or redoes as usual.
class PenDrag final : public Drag
{
public:
    PenDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr path);

    /// Ends the drag at once if the path takes no point.
    void begin(const PointerState &press) override;
    void update(const PointerState &pointer) override;
    void modifiersChanged(const PointerState &) override {}
    void finish() override;

private:
    EaselElementPtr m_path;
    std::optional<UndoGesture> m_gesture;
    std::optional<EaselControlPoint> m_point;
    std::optional<ControlPointDrag> m_handleDrag;
};

} // namespace qz
