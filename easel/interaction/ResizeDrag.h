#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselElement.h>
#include <easel/element/QZElementHandle.h>
#include <easel/interaction/Drag.h>

namespace qz {

/// Resizes one element by a handle. Shift keeps its shape, Option its centre, and Command turns snapping off.
class ResizeDrag final : public Drag
{
public:
    enum class Purpose {
        resizing,
        sizingNewElement, ///< Part of the element's creation, whose undo is the host's.
    };

    /// `handle` is named by the direction in which it points on screen.
    ResizeDrag(EaselViewController &canvas, const PointerState &press, EaselElementPtr element,
               const QZElementHandle &handle, Purpose purpose);

    bool autoscrolls() const override { return true; }
    std::optional<QRectF> extent() const override;
    EaselElementList followingElements() const override;
    void update(const PointerState &pointer) override;
    void modifiersChanged(const PointerState &pointer) override;
    void finish() override;

private:
    QRectF validated(const QRectF &bounds) const;

    EaselElementPtr m_element;
    QZElementHandle m_handle;
    QPointF m_startPoint;
    QRectF m_startBounds;
    EaselElement::CarriedPlace m_startCarried;
    Purpose m_purpose;
    bool m_hasTravelled = false;
};

} // namespace qz
