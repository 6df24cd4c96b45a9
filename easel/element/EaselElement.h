#pragma once

#include <easel/Export.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/element/EaselElementDrawingHint.h>
#include <easel/element/EaselElementOperationType.h>
#include <easel/element/EaselElementParameter.h>
#include <easel/element/QZSelectionHandleType.h>
#include <platform/Weak.h>

#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace qz {

class DrawingContext;

/// Everything that the canvas shows or edits. The pure virtuals are all that an element must implement: it is then
/// drawn, hit within its frame, moved, resized and rotated.
///
/// Geometry is in canvas points, y growing downward. Elements are owned by `std::shared_ptr`, and two are the same
/// element when their uuid() is equal. Derive virtually, so that the refinements of this interface can be combined.
class EASEL_EXPORT EaselElement : public virtual Trackable, public std::enable_shared_from_this<EaselElement>
{
public:
    ~EaselElement() override;

    virtual QUuid uuid() const = 0;

    /// The unrotated frame. The canvas writes it throughout a move or resize and registers the undo itself.
    virtual QRectF bounds() const = 0;
    virtual void setBounds(const QRectF &bounds) = 0;

    /// Degrees, counter-clockwise on screen, about the centre of bounds().
    virtual double rotation() const = 0;
    virtual void setRotation(double rotation) = 0;

    /// The canvas does not move, resize, rotate, delete or path-edit a locked element.
    virtual bool locked() const = 0;
    virtual void setLocked(bool locked) = 0;

    /// Whether a double-click on the outline starts editing it point by point.
    virtual bool isEditable() const;
    virtual bool isAspectRatioLocked() const;
    virtual bool isAspectRatioLockEditable() const;
    /// An open outline is always hit-tested with pathUnderPoint() too.
    virtual bool isClosed() const;
    /// Opacity of the border along the frame of a selected element; 0 draws none.
    virtual double selectionBorderAlpha() const;
    virtual QZSelectionHandleTypes enabledSelectionHandles() const;

    /// The area drawn, without the shadow; with `rotated`, the upright box around the rotated element.
    virtual QRectF drawingBoundsNoShadow(bool rotated) const;
    /// The rectangle that the canvas aligns and snaps by.
    virtual QRectF alignmentBounds() const;

    /// Puts back, run on the element, what it carries along with its frame and rotation (media inside it, say) as it
    /// lies now. An undo or redo of a move, resize or rotation runs it once the frame or rotation is back, where
    /// carrying it back would miss by rounding. Empty, as by default, where there is nothing to put back.
    using CarriedPlace = std::function<void(EaselElement &)>;
    virtual CarriedPlace carriedPlace() const;

    /// The canvas brackets a rotation drag with this pair and registers one step for the whole drag.
    virtual void enableUndoManager() = 0;
    virtual void disableUndoManager() = 0;

    /// Refits the frame to the content after its points have changed.
    virtual void updateBounds() = 0;

    /// The floating read-out; an empty text shows none. Lengths are divided by `unitRatio` and followed by `unitLabel`.
    virtual QString popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel,
                                            double unitRatio, QPointF at) const;

    /// The whole area drawn, shadow included.
    virtual QRectF drawingBounds(bool rotated) const;

    virtual bool contentsUnderPoint(QPointF point) const;
    virtual bool pathUnderPoint(QPointF point, double withinDistance) const;

    /// Differs whenever draw() would paint otherwise, given the same hints, magnification and painter. Two values may
    /// be compared only for the same element. Without a value, which is the default, the canvas cannot keep a picture
    /// of the element and draws it afresh at every repaint.
    virtual std::optional<size_t> drawingRevision() const;

    /// Draws at a magnification of 1.
    virtual void draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints);
    virtual void draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints,
                      double magnificationFactor) = 0;

    /// Every editable point on offer now.
    virtual QList<EaselControlPoint> controlPoints();
    /// The points that belong with `point`: for a curved anchor its incoming, then its outgoing handle.
    virtual QList<EaselControlPoint> relatedPoints(const EaselControlPoint &point);

    /// Splits a segment at a mid point, or appends an anchor at the point's location. Returns the new anchor, if any.
    virtual std::optional<EaselControlPoint> addPathPoint(const EaselControlPoint &at);
    virtual void closePath();
    virtual void removePathPoint(const QUuid &uuid);
    virtual void reversePathPoints();
    /// Switches an anchor between corner and curve.
    virtual void togglePathPoint(const QUuid &uuid);

    virtual void startControlPointDrag(const QList<EaselControlPoint> &points);
    /// `from` is the drag's start throughout, so a step may be repeated with other modifiers. Both points have the
    /// element's rotation undone about the centre of the frame that it had at the start.
    virtual void continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers);
    /// Finishes the drag and registers its undo.
    virtual void endControlPointDrag();

    /// An empty list shows no parameter popover.
    virtual QList<EaselElementParameter> popoverParameters() const;
    /// Applies the parameter's value. The canvas registers the undo.
    virtual void popoverParameterChanged(const EaselElementParameter &parameter);

    virtual std::shared_ptr<EaselElement> copy() const = 0;

    virtual bool allowsRotation() const;
};

/// A share in the ownership of `element`, under its own type. Null for null, and for an element that no
/// `std::shared_ptr` owns.
template<typename Element>
std::shared_ptr<Element> retainElement(Element *element)
{
    const auto owner = element ? element->EaselElement::weak_from_this().lock() : nullptr;
    return owner ? std::shared_ptr<Element>(owner, element) : nullptr;
}

} // namespace qz
