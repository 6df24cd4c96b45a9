#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QRectF>
#include <QTransform>

namespace qz {

class UndoManager;

/// The element that owns a QZSlideElementText.
class FIGURA_EXPORT QZSlideElementTextParent : public virtual Trackable
{
public:
    virtual UndoManager *undoManager() const = 0;
    virtual double rotation() const = 0;
    virtual QRectF bounds() const = 0;
    /// Called by the layout when the box follows its text.
    virtual void setBounds(const QRectF &bounds) = 0;
    virtual bool isTextElement() const = 0;
    /// Unrotated, this is the box in which the text is laid out.
    virtual QRectF pathBounds(bool rotated) const = 0;
    virtual QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const = 0;
    virtual QTransform rotationTransform() const = 0;
    virtual double renderShadowAngleOffset() const = 0;
};

} // namespace qz
