#pragma once

#include <easel/Export.h>
#include <easel/element/EaselElement.h>

#include <QCursor>

class QMouseEvent;

namespace qz {

/// A host element that reacts to the pointer itself. All points are canvas points.
class EASEL_EXPORT QZInteractiveElement : public virtual EaselElement
{
public:
    /// Asked while no frame handle is under the pointer; none shows the arrow.
    virtual std::optional<QCursor> cursor(QPointF at) const = 0;

    /// Asked for a double-click. True hands the press to the canvas's delegate, and the canvas does nothing else.
    virtual bool acceptsMouseDown(const QMouseEvent &event, QPointF at) = 0;

    /// Called right after the element has drawn itself in the canvas, with the same hints. What it draws must stay
    /// within the element's drawingBounds(withRotation): the canvas repaints an element, and clips its drawing, there
    /// alone, so anything beyond would be cut off or left behind.
    virtual void drawMouseOver(DrawingContext &context, QPointF at, bool withRotation,
                               EaselElementDrawingHints hints) = 0;
};

} // namespace qz
