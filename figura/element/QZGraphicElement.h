#pragma once

#include <easel/element/QZCustomScaleEditorTarget.h>
#include <figura/Export.h>
#include <figura/effects/QZGraphicFeatherParent.h>
#include <figura/effects/QZGraphicShadowParent.h>
#include <figura/effects/QZGraphicStrokeParent.h>
#include <figura/element/QZGraphicElementParent.h>
#include <figura/fill/QZGraphicFillParent.h>
#include <figura/path/QZGraphicPathParent.h>
#include <figura/shapes/QZShapeType.h>
#include <outside/wireform/Forward.h>
#include <platform/drawing/ImageCache.h>

#include <QObject>
#include <QTransform>
#include <QVariant>

#include <functional>

class QMimeData;
class QWidget;

namespace qz {

class KeyPathRelay;
class OutlineMeasures;
class QZGraphicFeather;
class QZGraphicFill;
class QZGraphicPath;
class QZGraphicShadow;
class QZGraphicStroke;
class QZMediaFillImageProperties;
struct LocalizedText;

/// One drawn item of a slide: an outline with a fill, a stroke, a shadow and a feather.
///
/// Elements come from the static factories. Each takes the class to make as a template argument, so a subclass needs
/// only a constructor that passes its Setup on: `QZGraphicElement::create<Subclass>(QZShapeType::star, frame)`.
///
/// Setters signal and register undo for an equal value too.
class FIGURA_EXPORT QZGraphicElement : public QObject,
                                       public virtual QZCustomScaleEditorTarget,
                                       public virtual QZGraphicPathParent,
                                       public QZGraphicFillParent,
                                       public QZGraphicStrokeParent,
                                       public QZGraphicShadowParent,
                                       public QZGraphicFeatherParent
{
    Q_OBJECT
    Q_PROPERTY(QUuid uuid READ uuid CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QRectF bounds READ bounds WRITE setBounds NOTIFY boundsChanged)
    Q_PROPERTY(double boundsOriginX READ boundsOriginX WRITE setBoundsOriginX NOTIFY boundsChanged)
    Q_PROPERTY(double boundsOriginY READ boundsOriginY WRITE setBoundsOriginY NOTIFY boundsChanged)
    Q_PROPERTY(double boundsSizeWidth READ boundsSizeWidth WRITE setBoundsSizeWidth NOTIFY boundsChanged)
    Q_PROPERTY(double boundsSizeHeight READ boundsSizeHeight WRITE setBoundsSizeHeight NOTIFY boundsChanged)
    Q_PROPERTY(bool isAspectRatioLocked READ isAspectRatioLocked WRITE setIsAspectRatioLocked NOTIFY
                   isAspectRatioLockedChanged)
    Q_PROPERTY(bool isAspectRatioLockEditable READ isAspectRatioLockEditable)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(QRectF sourceBounds READ sourceBounds WRITE setSourceBounds NOTIFY sourceBoundsChanged)
    Q_PROPERTY(double sourceRotation READ sourceRotation WRITE setSourceRotation NOTIFY sourceRotationChanged)
    Q_PROPERTY(bool sourceIsAspectRatioLocked READ sourceIsAspectRatioLocked WRITE setSourceIsAspectRatioLocked NOTIFY
                   sourceIsAspectRatioLockedChanged)
    Q_PROPERTY(double featherRadius READ featherRadius WRITE setFeatherRadius)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicPath> path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicFill> fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicStroke> stroke READ stroke WRITE setStroke NOTIFY strokeChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicShadow> shadow READ shadow WRITE setShadow NOTIFY shadowChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZGraphicFeather> feather READ feather WRITE setFeather NOTIFY featherChanged)

public:
    /// What an element is constructed from. Only the factories can make one, because they must run commonInit() once
    /// the subclass is complete.
    class Setup
    {
    public:
        /// The message that is being read, if any, for a subclass that takes more from it.
        const wire::Graphics_Element *protoData() const { return message; }

    private:
        friend class QZGraphicElement;
        Setup() = default;

        QUuid uuid;
        std::shared_ptr<QZGraphicPath> path;
        QRectF bounds;
        QZGraphicElementParent *owner = nullptr;
        const wire::Graphics_Element *message = nullptr; ///< In place of all the others.
    };

    explicit QZGraphicElement(const Setup &setup);
    ~QZGraphicElement() override;

    /// An element with the default fill and no stroke, shadow or feather. `path` must not be null.
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> create(const QUuid &uuid, std::shared_ptr<QZGraphicPath> path, const QRectF &bounds,
                                           QZGraphicElementParent *owner = nullptr);
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> create(std::shared_ptr<QZGraphicPath> path, const QRectF &bounds,
                                           QZGraphicElementParent *owner = nullptr);
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> create(QZShapeType shapeType, const QRectF &bounds,
                                           QZGraphicElementParent *owner = nullptr);

    // Storing and copying

    /// An element without an owner. Throws ProtobufSerializableError.
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> fromProtoData(const wire::Graphics_Element &message);
    virtual wire::Graphics_Element protoData() const;

    /// A deep copy with a new identity and the same owner, whose aspect ratio is not locked.
    std::shared_ptr<EaselElement> copy() const override;
    /// Takes over the owner and all else but identity, path and aspect lock. Registers no undo.
    virtual void copyProperties(const QZGraphicElement &fromElement);

    /// The format under which every element travels, whatever its class.
    static QString pasteboardType();
    static QStringList readableTypes() { return {pasteboardType()}; }
    static QStringList writableTypes() { return {pasteboardType()}; }
    /// The encoded message; nothing for another type.
    std::optional<QByteArray> pasteboardPropertyList(const QString &type) const;
    /// Null for another type, for anything but a QByteArray, and for bytes that describe no valid element.
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> fromPasteboardPropertyList(const QVariant &propertyList, const QString &type);
    /// For QClipboard::setMimeData() and QDrag.
    std::unique_ptr<QMimeData> mimeData() const;
    template<typename Element = QZGraphicElement>
    static std::shared_ptr<Element> fromMimeData(const QMimeData *data);

    // Owner, undo and observation

    virtual QZGraphicElementParent *owner() const { return m_owner.get(); }
    virtual void setOwner(QZGraphicElementParent *owner) { m_owner = owner; }
    UndoManager *undoManager() const override;
    /// Neither counts: a second call of the same kind does nothing.
    void enableUndoManager() override;
    void disableUndoManager() override;

    /// The key paths that changed() reports.
    virtual QStringList observablePropertyKeys() const;

    // Properties

    QUuid uuid() const override { return m_uuid; }
    QString name() const override { return m_name; }
    void setName(const QString &name) override;
    /// Stored as given; drawing limits it to the range from 0 to 1.
    virtual double opacity() const { return m_opacity; }
    virtual void setOpacity(double opacity);
    bool locked() const override { return m_locked; }
    /// Registers no undo.
    void setLocked(bool locked) override;

    /// The user's choice, or true while the lock is not editable.
    bool isAspectRatioLocked() const override;
    virtual void setIsAspectRatioLocked(bool locked);
    /// False while the media lies askew in the element, which could then not be stretched without shearing it.
    bool isAspectRatioLockEditable() const override;

    // Parts. None is ever null: a setter ignores null. It makes this element the part's owner and registers no undo.

    const std::shared_ptr<QZGraphicPath> &path() const { return m_path; }
    void setPath(std::shared_ptr<QZGraphicPath> path);
    const std::shared_ptr<QZGraphicFill> &fill() const { return m_fill; }
    void setFill(std::shared_ptr<QZGraphicFill> fill);
    const std::shared_ptr<QZGraphicStroke> &stroke() const { return m_stroke; }
    void setStroke(std::shared_ptr<QZGraphicStroke> stroke);
    const std::shared_ptr<QZGraphicShadow> &shadow() const { return m_shadow; }
    void setShadow(std::shared_ptr<QZGraphicShadow> shadow);
    const std::shared_ptr<QZGraphicFeather> &feather() const { return m_feather; }
    void setFeather(std::shared_ptr<QZGraphicFeather> feather);

    // Frame. Unless a scale editor is attached, the media moves, stretches and turns along with it.

    QRectF bounds() const override { return m_bounds; }
    /// Registers no undo, and applies neither the aspect lock nor a minimum.
    void setBounds(const QRectF &bounds) override;
    /// These register undo. A size edit honours the aspect lock and keeps the turned origin corner in its place.
    double boundsOriginX() const override { return bounds().x(); }
    void setBoundsOriginX(double x) override;
    double boundsOriginY() const override { return bounds().y(); }
    void setBoundsOriginY(double y) override;
    double boundsSizeWidth() const override { return bounds().width(); }
    void setBoundsSizeWidth(double width) override;
    double boundsSizeHeight() const override { return bounds().height(); }
    void setBoundsSizeHeight(double height) override;
    void updateBounds() override;

    double rotation() const override { return m_rotation; }
    void setRotation(double rotation) override;
    bool allowsRotation() const final { return true; }
    /// The media's own rectangle, put back only where the frame and rotation are again those of now.
    CarriedPlace carriedPlace() const override;
    /// Turns canvas points about the centre of the frame by the rotation.
    virtual QTransform rotationTransform() const;

    // Outline and hit testing. Where there is no outline, rectangles are zero and nothing is hit.

    /// The outline laid into `rect`, moved inward by `insetBy`.
    std::optional<QPainterPath> pathFor(const QRectF &rect, bool rotated = false, double insetBy = 0) const override;
    /// The tight box of the bare outline.
    virtual QRectF pathBounds(bool rotated) const;
    /// Tight with a stroke; without one it takes in the curves' control points.
    QRectF pathBoundsWithStrokeAndFeather(const QRectF &drawingBounds, bool rotated) const override;
    /// The area of the stroke, or the outline itself without one.
    virtual std::optional<QPainterPath> strokedPath(bool rotated) const;
    QRectF drawingBoundsNoShadow(bool rotated) const override;
    QRectF drawingBounds(bool rotated) const override;
    /// Inside the outline or on its stroke, whatever the fill and the feather.
    bool contentsUnderPoint(QPointF point) const override;
    /// Within half of the stroke's width plus `withinDistance` of the outline, even while the stroke is off.
    bool pathUnderPoint(QPointF point, double withinDistance = 0) const override;

    // Editing on the canvas

    bool isEditable() const override;
    bool isClosed() const override;
    double selectionBorderAlpha() const override;
    QZSelectionHandleTypes enabledSelectionHandles() const override;
    QString popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel, double unitRatio,
                                    QPointF at) const override;
    QList<EaselControlPoint> controlPoints() override;
    QList<EaselControlPoint> relatedPoints(const EaselControlPoint &point) override;
    std::optional<EaselControlPoint> addPathPoint(const EaselControlPoint &at) override;
    void closePath() override;
    void removePathPoint(const QUuid &uuid) override;
    void reversePathPoints() override;
    void togglePathPoint(const QUuid &uuid) override;
    void startControlPointDrag(const QList<EaselControlPoint> &points) override;
    void continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers) override;
    void endControlPointDrag() override;
    QList<EaselElementParameter> popoverParameters() const override;
    void popoverParameterChanged(const EaselElementParameter &parameter) override;

    // The media's own rectangle and rotation. Without an image in the fill they read as the element's, and writing
    // them does nothing.

    bool allowsCustomScaleEditing() const override;
    /// The first read places media that has no rectangle yet on the frame.
    QRectF sourceBounds() const override;
    void setSourceBounds(const QRectF &bounds) override;
    /// Only with media of its own, which setSourceBounds() alone stores.
    bool acceptsSourceBounds(const QRectF &bounds) const override;
    void undoSourceBounds(const QRectF &oldValue) override;
    double sourceRotation() const override;
    void setSourceRotation(double rotation) override;
    /// The media is taken into the frame about the middle of the outline's bounds and turned with the frame about the
    /// frame's middle, which for an outline that does not fill its frame evenly is not where sourceBounds() lie.
    QRectF shownSourceBounds() const override;
    bool sourceIsAspectRatioLocked() const override;
    void setSourceIsAspectRatioLocked(bool locked) override;
    QZCustomScaleEditor *scaleEditor() const override;
    void setScaleEditor(QZCustomScaleEditor *editor) override;
    void prepareForCustomScaleEditor(QZCustomScaleEditor *editor) override;
    virtual bool scaleEditorIsEditingSourceBounds() const;
    bool allowsEditingTargetBounds() const final { return true; }
    bool isMovingWithEditingTarget() const final { return false; }
    bool offsetByParentsBounds() const final { return false; }
    bool requiresTargetBoundsFill() const final { return false; }
    QColor selectionHandleColor() const final { return Qt::white; }
    double featherRadius() const override;
    void setFeatherRadius(double radius) override;

    // Drawing

    using EaselElement::draw;
    void draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints,
              double magnificationFactor) override;
    /// None for any class but this one, which cannot know what a subclass draws, and for a fill of media whose bitmap
    /// is not at hand. A subclass that draws what drawingKey() takes in, or extends it, may answer drawingKey() in
    /// turn.
    std::optional<size_t> drawingRevision() const override;
    /// Runs the four steps below; `view` may be null and is only handed to them. Under the hint `forRenderer` the
    /// context is first translated so that the frame's origin falls on its own, so steps always see canvas points.
    virtual void drawInView(DrawingContext &context, QWidget *view, bool rotated, EaselElementDrawingHints hints);

Q_SIGNALS:
    /// One of observablePropertyKeys() was assigned, or an object on the way to it was replaced.
    void changed(const QString &keyPath);

    void nameChanged();
    void boundsChanged();
    void isAspectRatioLockedChanged();
    void rotationChanged();
    void opacityChanged();
    void lockedChanged();
    void sourceBoundsChanged();
    void sourceRotationChanged();
    void sourceIsAspectRatioLockedChanged();
    void pathChanged();
    void fillChanged();
    void strokeChanged();
    void shadowChanged();
    void featherChanged();

protected:
    /// Makes the element the owner of its parts. Every factory runs it after construction.
    virtual void commonInit();

    /// Sets the shadow that interior and feather cast together.
    virtual void drawShadow(DrawingContext &context, QWidget *view, EaselElementDrawingHints hints);
    /// Fill, then stroke. An override stays within pathBoundsWithStrokeAndFeather() and extends interiorKey().
    virtual void drawInterior(DrawingContext &context, const QPainterPath &path, bool isClosedPath,
                              EaselElementDrawingHints hints, const QRectF &drawingBounds);
    /// Masks the interior. The context is not turned; `rotated` tells whether the interior was.
    virtual void drawFeather(DrawingContext &context, QWidget *view, bool rotated, const QRectF &drawingBounds,
                             EaselElementDrawingHints hints);
    /// For what takes the element's rotation and opacity but neither its shadow nor its feather. Draws nothing here.
    virtual void drawAfterShadow(DrawingContext &context, const QPainterPath &path, QWidget *view,
                                 EaselElementDrawingHints hints);
    /// Differs whenever drawInView() would paint otherwise, for the same hints and painter. It takes in the frame, the
    /// rotation, the opacity and every part, but nothing that an override of a drawing step adds.
    std::optional<size_t> drawingKey() const;
    /// The blurred shadow is reused until this changes: it stands for the shape and translucency of the interior.
    virtual size_t interiorKey(const QPainterPath &path, EaselElementDrawingHints hints) const;

    void connectNotify(const QMetaMethod &signal) override;

private:
    template<typename Element>
    static std::shared_ptr<Element> construct(const Setup &setup);
    static std::shared_ptr<QZGraphicPath> newPath(QZShapeType shapeType);
    static QVariant payloadOf(const QMimeData *data);
    static void decode(const QVariant &propertyList, const QString &type,
                       const std::function<void(const wire::Graphics_Element &)> &read);
    void read(const wire::Graphics_Element &message);

    bool acceptsFrame(const QRectF &bounds) const;
    void recordRotationUndo(double oldValue);
    void recordFrameUndo(const LocalizedText &actionName);
    void restoreFrame(const QRectF &frame, const LocalizedText &actionName);
    /// What carriedPlace() keeps, for the element as it is now but at `rotation`.
    CarriedPlace carriedPlaceAt(double rotation) const;
    std::optional<QRectF> mediaPlace() const;
    void putMediaBack(const std::optional<QRectF> &place);
    void changeAspectLock(bool locked, const LocalizedText &actionName);
    void moveTo(QPointF origin);
    void resizeAnchored(const QSizeF &size);
    QZMediaFillImageProperties *mediaSource() const;
    struct StoredSourceRotation;
    void restoreSourceRotation(const StoredSourceRotation &stored);
    struct ScaleEditingStart;
    bool hasFrameAsSource() const;
    /// Whether an undo step aimed at `target` (an UndoManager identity) edits this element.
    bool isSelfOrPart(const void *target) const;
    void keepScaleEditingStart();
    void noteScaleEditingChange(bool boundsChanged);
    void pauseScaleEditing();
    void resumeScaleEditing();
    void endScaleEditing();
    void restoreScaleEditingStart(const ScaleEditingStart &start);
    template<typename Part>
    bool replacePart(std::shared_ptr<Part> &field, std::shared_ptr<Part> part);
    double outlineInset(const QRectF &drawingBounds) const;
    /// Where the media fill places the custom rectangle of the media in the unturned frame of `outline`, before the
    /// media's own turn about its middle.
    struct PlacedMedia
    {
        QRectF rect;
        QTransform turn;
    };
    PlacedMedia placedMedia(const QPainterPath &outline) const;
    std::optional<double> drawnStrokeWidth() const;

    QUuid m_uuid;
    QString m_name;
    QRectF m_bounds;
    double m_rotation = 0;
    double m_opacity = 1;
    bool m_locked = false;
    bool m_cachedIsAspectRatioLocked = false;
    std::shared_ptr<QZGraphicPath> m_path;
    std::shared_ptr<QZGraphicFill> m_fill;
    std::shared_ptr<QZGraphicStroke> m_stroke;
    std::shared_ptr<QZGraphicShadow> m_shadow;
    std::shared_ptr<QZGraphicFeather> m_feather;
    Weak<QZGraphicElementParent> m_owner;
    Weak<QZCustomScaleEditor> m_scaleEditor;
    struct ScaleEditing;
    /// While an editor is attached and nothing has been edited since it was.
    std::shared_ptr<ScaleEditing> m_scaleEditing;

    /// Never null; held here so that its header stays inside the library.
    const std::unique_ptr<OutlineMeasures> m_measures;
    ImageCache m_shadowImages;
    std::unique_ptr<KeyPathRelay> m_relay; ///< Made when something first connects to changed().
};

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::construct(const Setup &setup)
{
    auto element = std::make_shared<Element>(setup);
    static_cast<QZGraphicElement &>(*element).commonInit();
    return element;
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::create(const QUuid &uuid, std::shared_ptr<QZGraphicPath> path,
                                                  const QRectF &bounds, QZGraphicElementParent *owner)
{
    Setup setup;
    setup.uuid = uuid;
    setup.path = std::move(path);
    setup.bounds = bounds;
    setup.owner = owner;
    return construct<Element>(setup);
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::create(std::shared_ptr<QZGraphicPath> path, const QRectF &bounds,
                                                  QZGraphicElementParent *owner)
{
    return create<Element>(QUuid::createUuid(), std::move(path), bounds, owner);
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::create(QZShapeType shapeType, const QRectF &bounds,
                                                  QZGraphicElementParent *owner)
{
    return create<Element>(newPath(shapeType), bounds, owner);
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::fromProtoData(const wire::Graphics_Element &message)
{
    Setup setup;
    setup.message = &message;
    return construct<Element>(setup);
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::fromPasteboardPropertyList(const QVariant &propertyList, const QString &type)
{
    std::shared_ptr<Element> element;
    decode(propertyList, type,
           [&](const wire::Graphics_Element &message) { element = fromProtoData<Element>(message); });
    return element;
}

template<typename Element>
std::shared_ptr<Element> QZGraphicElement::fromMimeData(const QMimeData *data)
{
    return fromPasteboardPropertyList<Element>(payloadOf(data), pasteboardType());
}

} // namespace qz
