#pragma once

#include <easel/Export.h>
#include <easel/element/EaselElement.h>
#include <platform/Rect.h>

#include <QColor>

namespace qz {

class QZCustomScaleEditor;
class UndoManager;

/// An element whose frame is a window onto media with a rectangle and rotation of its own, which the user edits on the
/// canvas through a QZCustomScaleEditor. A conformer that is a QObject offers these members to key paths as properties.
class EASEL_EXPORT QZCustomScaleEditorTarget : public virtual EaselElement
{
public:
    virtual bool allowsCustomScaleEditing() const = 0;

    /// The media's rectangle in canvas points, before sourceRotation() is applied.
    virtual QRectF sourceBounds() const = 0;
    virtual void setSourceBounds(const QRectF &bounds) = 0;
    /// Whether setSourceBounds() would store `bounds`: the editor registers no undo for a rectangle that it would not.
    /// By default, any rectangle that is finite and whose edges are too.
    virtual bool acceptsSourceBounds(const QRectF &bounds) const { return isReachable(bounds); }

    /// Whether the user may crop: edit the target's own frame while the media stays where it is.
    virtual bool allowsEditingTargetBounds() const = 0;
    /// Whether the canvas moves the editor along when the target alone is moved.
    virtual bool isMovingWithEditingTarget() const = 0;

    /// In degrees, in the sense of rotation().
    virtual double sourceRotation() const = 0;
    virtual void setSourceRotation(double rotation) = 0;
    /// Around the media as the target shows it while the editor is open, turned. By default, sourceBounds() turned by
    /// sourceRotation() about its own middle; a target that places its media otherwise answers where it does.
    virtual QRectF shownSourceBounds() const;

    /// Whether the editor's origin components are relative to the origin of bounds().
    virtual bool offsetByParentsBounds() const = 0;
    /// Whether the media must keep covering bounds().
    virtual bool requiresTargetBoundsFill() const = 0;
    virtual QColor selectionHandleColor() const = 0;

    /// The attached editor, or null. Hold it in a Weak: the editor owns the target.
    virtual QZCustomScaleEditor *scaleEditor() const = 0;
    virtual void setScaleEditor(QZCustomScaleEditor *editor) = 0;

    virtual UndoManager *undoManager() const = 0;
    /// Registers an undo step back to the present sourceBounds(), then sets them to `oldValue`.
    virtual void undoSourceBounds(const QRectF &oldValue) = 0;
    /// Readies the media for custom scaling and records `editor` as scaleEditor().
    virtual void prepareForCustomScaleEditor(QZCustomScaleEditor *editor) = 0;

    /// The components of the target's own frame.
    virtual double boundsOriginX() const = 0;
    virtual void setBoundsOriginX(double x) = 0;
    virtual double boundsOriginY() const = 0;
    virtual void setBoundsOriginY(double y) = 0;
    virtual double boundsSizeWidth() const = 0;
    virtual void setBoundsSizeWidth(double width) = 0;
    virtual double boundsSizeHeight() const = 0;
    virtual void setBoundsSizeHeight(double height) = 0;

    virtual double featherRadius() const = 0;
    virtual void setFeatherRadius(double radius) = 0;

    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;

    virtual bool sourceIsAspectRatioLocked() const = 0;
    virtual void setSourceIsAspectRatioLocked(bool locked) = 0;
};

} // namespace qz
