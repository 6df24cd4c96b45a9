/*
 * Provides the simplest elements a canvas can work with and a helper that captures drawing in an
 * image. One element just stores its frame, rotation and lock; the other adds media that a scale
 * editor can change, with fixed or settable answers to its questions. Neither marks itself for
 * redraw, so a test does that itself.
 */
#pragma once

#include <easel/element/QZCustomScaleEditor.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>

namespace qz::test {

/// A host's element with the required operations and nothing else.
class MinimalElement : public virtual EaselElement
{
public:
    QUuid uuid() const override { return m_uuid; }
    QRectF bounds() const override { return m_bounds; }
    void setBounds(const QRectF &bounds) override { m_bounds = bounds; }
    double rotation() const override { return m_rotation; }
    void setRotation(double rotation) override { m_rotation = rotation; }
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    // Plain setters record no undo steps here, so there is nothing to switch on or off.
    void enableUndoManager() override {}
    void disableUndoManager() override {}
    void updateBounds() override {}
    // The copy constructor takes over all fields, so this copy has the same uuid as its source.
    std::shared_ptr<EaselElement> copy() const override { return std::make_shared<MinimalElement>(*this); }

    using EaselElement::draw;
    // Fills the unturned frame whatever the rotation, and keeps the magnification for a test to
    // read.
    void draw(DrawingContext &context, bool, EaselElementDrawingHints, double magnificationFactor) override
    {
        context.painter().fillRect(m_bounds, Qt::blue);
        drawnMagnification = magnificationFactor;
    }

    double drawnMagnification = 0;

private:
    QUuid m_uuid = QUuid::createUuid();
    QRectF m_bounds{0, 0, 100, 100};
    double m_rotation = 0;
    bool m_locked = false;
};

/// A scale editing target whose answers a test sets.
class MediaElement : public MinimalElement, public QZCustomScaleEditorTarget
{
public:
    bool allowsCustomScaleEditing() const override { return hasMedia; }
    QRectF sourceBounds() const override { return media; }
    void setSourceBounds(const QRectF &bounds) override
    {
        // A refused rectangle is dropped without notice, and the media stays as it was.
        if (acceptsSourceBounds(bounds))
            media = bounds;
    }
    bool allowsEditingTargetBounds() const override { return true; }
    bool isMovingWithEditingTarget() const override { return false; }
    double sourceRotation() const override { return mediaRotation; }
    void setSourceRotation(double rotation) override { mediaRotation = rotation; }
    bool offsetByParentsBounds() const override { return isRelative; }
    bool requiresTargetBoundsFill() const override { return mustBeCovered; }
    QColor selectionHandleColor() const override { return Qt::white; }
    QZCustomScaleEditor *scaleEditor() const override { return m_editor; }
    void setScaleEditor(QZCustomScaleEditor *editor) override { m_editor = editor; }
    UndoManager *undoManager() const override { return &history; }
    void undoSourceBounds(const QRectF &oldValue) override
    {
        // Puts the old value back and records the one it replaces through this same method, so
        // undoing registers the redo and the other way round. It writes the media directly,
        // without asking acceptsSourceBounds().
        recordUndo(this, &MediaElement::undoSourceBounds, std::exchange(media, oldValue));
    }
    void prepareForCustomScaleEditor(QZCustomScaleEditor *editor) override { m_editor = editor; }
    double boundsOriginX() const override { return bounds().x(); }
    void setBoundsOriginX(double) override {}
    double boundsOriginY() const override { return bounds().y(); }
    void setBoundsOriginY(double) override {}
    double boundsSizeWidth() const override { return bounds().width(); }
    void setBoundsSizeWidth(double) override {}
    double boundsSizeHeight() const override { return bounds().height(); }
    void setBoundsSizeHeight(double) override {}
    double featherRadius() const override { return 0; }
    void setFeatherRadius(double) override {}
    QString name() const override { return {}; }
    void setName(const QString &) override {}
    bool sourceIsAspectRatioLocked() const override { return keepsRatio; }
    void setSourceIsAspectRatioLocked(bool locked) override { keepsRatio = locked; }

    QRectF media{0, 0, 200, 100};
    double mediaRotation = 0;
    bool hasMedia = true;
    bool isRelative = false;
    bool mustBeCovered = false;
    bool keepsRatio = false;
    // Each element has a history of its own, apart from the host's. It is mutable because
    // undoManager() is const but hands out a pointer that can be written through.
    mutable UndoManager history;

private:
    // A weak reference: the element doesn't keep its editor alive.
    Weak<QZCustomScaleEditor> m_editor;
};

/// A white picture of 120 by 120 points after `paint` has drawn on it.
inline QImage picture(const std::function<void(DrawingContext &)> &paint)
{
    // The format has no alpha, so blended drawing ends up as plain colour over the white.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is returned, since an image must not
        // be handed on while it is still being painted.
        QPainter painter(&image);
        DrawingContext context(painter);
        paint(context);
    }
    return image;
}

} // namespace qz::test
