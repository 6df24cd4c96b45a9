#pragma once

#include <figura/Export.h>
#include <platform/Weak.h>

#include <QRectF>

namespace qz {

class UndoManager;

/// The owner of a QZGraphicShadow: an element or a text box.
class FIGURA_EXPORT QZGraphicShadowParent : public virtual Trackable
{
public:
    virtual UndoManager *undoManager() const = 0;
    virtual double rotation() const = 0;
    virtual QRectF bounds() const = 0;
    virtual QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const = 0;
};

} // namespace qz
