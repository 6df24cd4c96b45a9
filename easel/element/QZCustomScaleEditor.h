#pragma once

#include <easel/Export.h>
#include <easel/element/QZCustomScaleEditorTarget.h>

#include <QObject>
#include <QStringList>

namespace qz {

/// A temporary element that stands for the media of its target, so that the canvas moves, resizes and rotates the
/// media with its ordinary gestures. It has no geometry of its own: every read and write goes to the target.
///
/// The host makes one when the canvas asks for it, and lists it among the canvas's elements while editing lasts.
class EASEL_EXPORT QZCustomScaleEditor : public QObject, public virtual EaselElement
{
    Q_OBJECT
    Q_PROPERTY(QRectF bounds READ bounds WRITE setBounds NOTIFY boundsChanged)
    Q_PROPERTY(double boundsOriginX READ boundsOriginX WRITE setBoundsOriginX NOTIFY boundsChanged)
    Q_PROPERTY(double boundsOriginY READ boundsOriginY WRITE setBoundsOriginY NOTIFY boundsChanged)
    Q_PROPERTY(double boundsSizeWidth READ boundsSizeWidth WRITE setBoundsSizeWidth NOTIFY boundsChanged)
    Q_PROPERTY(double boundsSizeHeight READ boundsSizeHeight WRITE setBoundsSizeHeight NOTIFY boundsChanged)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(bool allowsRotation READ allowsRotation)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool isEditable READ isEditable WRITE setIsEditable NOTIFY isEditableChanged)
    Q_PROPERTY(bool isAspectRatioLocked READ isAspectRatioLocked WRITE setIsAspectRatioLocked NOTIFY
                   isAspectRatioLockedChanged)
    Q_PROPERTY(bool isAspectRatioLockEditable READ isAspectRatioLockEditable CONSTANT)

public:
    /// What the canvas's gestures edit. The editor only keeps it for the canvas.
    enum class Selection {
        source = 0, ///< The media: the editor is selected.
        crop = 1,   ///< The target's own frame: the target is selected.
    };

    /// Attaches itself to `editingTarget`, which must not be null.
    explicit QZCustomScaleEditor(std::shared_ptr<QZCustomScaleEditorTarget> editingTarget);
    ~QZCustomScaleEditor() override;

    static QStringList observablePropertyKeys();

    Selection selectionState() const { return m_selectionState; }
    void setSelectionState(Selection state) { m_selectionState = state; }

    /// Never null.
    const std::shared_ptr<QZCustomScaleEditorTarget> &editingTarget() const { return m_target; }
    /// Detaches from the present target and prepares the new one, even if they are the same.
    void setEditingTarget(std::shared_ptr<QZCustomScaleEditorTarget> target);

    /// Prepares the target, unless this is its scaleEditor() already.
    void attach();
    /// Clears the target's scaleEditor(), unless a newer editor has taken it over. Releasing the editor does the same.
    void detach();

    QUuid uuid() const override { return m_uuid; }
    void setUuid(const QUuid &uuid) { m_uuid = uuid; }

    QRectF bounds() const override;
    /// Writes the media's rectangle as given: no validation and no undo.
    void setBounds(const QRectF &bounds) override;

    /// The components of bounds(), for numeric fields. A write is validated and can be undone.
    double boundsOriginX() const;
    void setBoundsOriginX(double x);
    double boundsOriginY() const;
    void setBoundsOriginY(double y);
    double boundsSizeWidth() const;
    void setBoundsSizeWidth(double width);
    double boundsSizeHeight() const;
    void setBoundsSizeHeight(double height);

    double rotation() const override;
    void setRotation(double rotation) override;
    bool allowsRotation() const override;
    /// Where the target shows its media while the editor is open: with `rotated`, its shownSourceBounds(), which reach
    /// beyond the target's own drawing; otherwise bounds().
    QRectF drawingBounds(bool rotated) const override;

    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override;
    bool isEditable() const override { return m_isEditable; }
    void setIsEditable(bool editable);
    bool isClosed() const override { return m_isClosed; }
    void setIsClosed(bool closed) { m_isClosed = closed; }
    QZSelectionHandleTypes enabledSelectionHandles() const override { return m_enabledSelectionHandles; }
    void setEnabledSelectionHandles(QZSelectionHandleTypes handles) { m_enabledSelectionHandles = handles; }

    bool isAspectRatioLocked() const override;
    void setIsAspectRatioLocked(bool locked);
    bool isAspectRatioLockEditable() const override { return true; }
    double selectionBorderAlpha() const override { return 1.0; }

    virtual bool isMovingWithEditingTarget() const;
    virtual QColor selectionHandleColor() const;

    virtual UndoManager *undoManager() const;
    void enableUndoManager() override;
    void disableUndoManager() override;

    void updateBounds() override {}

    using EaselElement::draw;
    /// Draws nothing, since the target draws its own media; but a red rectangle if the target cannot be edited.
    void draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints,
              double magnificationFactor) override;

    /// The editor itself.
    std::shared_ptr<EaselElement> copy() const override;

    /// For a target that must stay covered, `proposed` pulled back over it; otherwise `proposed`.
    virtual QRectF validateMoveBounds(const QRectF &proposed) const;
    /// For a target that must stay covered, `proposed` with its short sides pushed out to the target's edges; otherwise
    /// `proposed`. With the aspect ratio locked, a size that does not exceed the target's is refused for bounds().
    virtual QRectF validateResizeBounds(const QRectF &proposed) const;

Q_SIGNALS:
    void boundsChanged();
    void rotationChanged();
    void lockedChanged();
    void isEditableChanged();
    void isAspectRatioLockedChanged();

private:
    friend class ScaleEditorSnapshot;
    struct StandIn
    {
    };
    /// Prepares nothing: it stands for an editor that has gone while an undo step of its time plays.
    QZCustomScaleEditor(std::shared_ptr<QZCustomScaleEditorTarget> editingTarget, StandIn);

    using ComponentSetter = void (QZCustomScaleEditor::*)(double);

    QPointF componentOrigin() const;
    void moveTo(QPointF origin, ComponentSetter setter, double oldValue);
    void resizeTo(QSizeF size, ComponentSetter setter, double oldValue);
    /// Stores the rectangle of a component write, with the write's undo, unless the target refuses it.
    void storeComponent(const QRectF &bounds, ComponentSetter setter, double oldValue);

    std::shared_ptr<QZCustomScaleEditorTarget> m_target;
    QUuid m_uuid = QUuid::createUuid();
    Selection m_selectionState = Selection::source;
    QZSelectionHandleTypes m_enabledSelectionHandles = QZSelectionHandleType::all;
    bool m_locked = false;
    bool m_isEditable = false;
    bool m_isClosed = true;
};

} // namespace qz
