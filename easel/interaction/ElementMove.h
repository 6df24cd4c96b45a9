#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselElement.h>

#include <QRectF>

namespace qz {

class EaselViewController;

/// Those of the elements that are not locked, each once, in the same order.
EaselElementList unlockedElements(const EaselElementList &elements);

/// Some elements on their way from one place to another, by the pointer or by the arrow keys.
class ElementMove
{
public:
    ElementMove(EaselViewController &canvas, EaselElementList elements);

    const EaselElementList &elements() const { return m_elements; }
    const QList<QRectF> &originalFrames() const { return m_originalFrames; }

    /// Has the delegate copy the elements. From then on the copies are selected and move instead, and the undo is the
    /// host's. Does nothing without a delegate.
    void duplicate();
    /// Puts the elements at their original frames plus `delta`.
    void placeAt(QPointF delta);
    /// Shifts the elements from where they are.
    void shiftBy(QPointF offset);
    /// Registers the way back, unless the first element is where it started.
    void finish();

private:
    void place(const QList<QRectF> &frames, QPointF delta);

    EaselViewController &m_canvas;
    EaselElementList m_elements;
    QList<QRectF> m_originalFrames;
    QList<EaselElement::CarriedPlace> m_originalCarried;
    bool m_didDuplicate = false;
};

} // namespace qz
