/*
 * Lets a feather reach its owner's undo history and outline without knowing the element's class.
 */
#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QPainterPath>

#include <optional>

namespace qz {

class UndoManager;

/// The owner of a QZGraphicFeather.
class FIGURA_EXPORT QZGraphicFeatherParent : public virtual Trackable
{
public:
    virtual UndoManager *undoManager() const = 0;
    virtual QRectF bounds() const = 0;
    // A positive `insetBy` moves the outline inward, a negative one outward; with no result the
    // feather draws nothing.
    virtual std::optional<QPainterPath> pathFor(const QRectF &rect, bool rotated, double insetBy) const = 0;
    virtual QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const = 0;
};

} // namespace qz
