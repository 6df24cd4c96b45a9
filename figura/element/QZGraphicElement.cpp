#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/ScaleEditorSnapshot.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/ElementUndoNames.h>
#include <figura/element/FrameGeometry.h>
#include <figura/element/OutlineMeasures.h>
#include <figura/element/QZGraphicElement.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/path/OutlineGeometry.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/KeyPath.h>
#include <platform/KeyPathRelay.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>

#include <QMetaMethod>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qz {
namespace {

constexpr double defaultStrokeWidth = 3;

/// Whether every anchor and handle of `path` lies within the largest double on the canvas, on `frame`.
bool reachesOnCanvas(const QZGraphicPath &path, const QRectF &frame)
{
    return std::ranges::all_of(path.pathPoints(), [&](const QZBezierPointPtr &point) {
        const BezierGeometry onCanvas = fromUnit(point->geometry(), frame);
        return isFinite(onCanvas.point) && isFinite(onCanvas.q0) && isFinite(onCanvas.q1);
    });
}

} // namespace

QZGraphicElement::QZGraphicElement(const Setup &setup)
    : m_uuid(setup.uuid)
    , m_bounds(setup.bounds)
    , m_path(setup.path)
    , m_owner(setup.owner)
    , m_measures(std::make_unique<OutlineMeasures>())
{
    registerKeyPathLink<QZGraphicPath>();
    registerKeyPathLink<QZGraphicFill>();
    registerKeyPathLink<QZGraphicStroke>();
    registerKeyPathLink<QZGraphicShadow>();
    registerKeyPathLink<QZGraphicFeather>();

    if (setup.message) {
        read(*setup.message);
        return;
    }
    m_fill = std::make_shared<QZGraphicFill>();
    m_stroke = std::make_shared<QZGraphicStroke>(QZGraphicStrokeType::none, defaultStrokeWidth, Qt::white);
    m_shadow = std::make_shared<QZGraphicShadow>();
    m_feather = std::make_shared<QZGraphicFeather>();
}

QZGraphicElement::~QZGraphicElement()
{
    expireWeakReferences();
}

std::shared_ptr<QZGraphicPath> QZGraphicElement::newPath(QZShapeType shapeType)
{
    return std::make_shared<QZGraphicPath>(shapeType);
}

void QZGraphicElement::commonInit()
{
    const UndoDisabler disabler(undoManager());
    m_path->setOwner(this);
    m_fill->setOwner(this);
    m_shadow->setOwner(this);
    m_stroke->setOwner(this);
    m_feather->setOwner(this);
}

UndoManager *QZGraphicElement::undoManager() const
{
    const QZGraphicElementParent *document = owner();
    return document ? document->documentUndoManager() : nullptr;
}

void QZGraphicElement::enableUndoManager()
{
    if (UndoManager *manager = undoManager(); manager && !manager->isUndoRegistrationEnabled())
        manager->enableUndoRegistration();
}

void QZGraphicElement::disableUndoManager()
{
    if (UndoManager *manager = undoManager(); manager && manager->isUndoRegistrationEnabled())
        manager->disableUndoRegistration();
}

QStringList QZGraphicElement::observablePropertyKeys() const
{
    static const QStringList keys =
        QStringList{"bounds", "rotation", "opacity", "fill", "locked", "sourceBounds", "sourceRotation"}
        + prefixedKeyPaths("stroke", {"enabled", "width", "color"})
        + prefixedKeyPaths("shadow", QZGraphicShadow::observablePropertyKeys())
        + prefixedKeyPaths("fill", QZGraphicFill::observablePropertyKeys())
        + prefixedKeyPaths("feather", QZGraphicFeather::observablePropertyKeys());
    return keys;
}

void QZGraphicElement::connectNotify(const QMetaMethod &signal)
{
    if (m_relay || signal != QMetaMethod::fromSignal(&QZGraphicElement::changed))
        return;
    m_relay = std::make_unique<KeyPathRelay>(this, observablePropertyKeys(),
                                             [this](const QString &keyPath) { Q_EMIT changed(keyPath); });
}

void QZGraphicElement::setName(const QString &name)
{
    recordUndo(this, &QZGraphicElement::setName, std::exchange(m_name, name), undoNames::name);
    Q_EMIT nameChanged();
}

void QZGraphicElement::setOpacity(double opacity)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(opacity))
        return;
    recordUndo(this, &QZGraphicElement::setOpacity, std::exchange(m_opacity, opacity), undoNames::opacity);
    Q_EMIT opacityChanged();
}

void QZGraphicElement::setLocked(bool locked)
{
    m_locked = locked;
    Q_EMIT lockedChanged();
}

bool QZGraphicElement::isAspectRatioLocked() const
{
    return m_cachedIsAspectRatioLocked || !isAspectRatioLockEditable();
}

void QZGraphicElement::setIsAspectRatioLocked(bool locked)
{
    changeAspectLock(locked, m_cachedIsAspectRatioLocked ? undoNames::unlockAspectRatio : undoNames::lockAspectRatio);
}

/// Undo and redo both go by the name of the first change.
void QZGraphicElement::changeAspectLock(bool locked, const LocalizedText &actionName)
{
    const auto restore = [actionName](QZGraphicElement &element, bool choice) {
        element.changeAspectLock(choice, actionName);
    };
    recordUndo(this, restore, std::exchange(m_cachedIsAspectRatioLocked, locked), actionName);
    Q_EMIT isAspectRatioLockedChanged();
}

bool QZGraphicElement::isAspectRatioLockEditable() const
{
    // Adding the rotation and taking it off again need not give the media's own angle back exactly.
    constexpr double roundingNoise = 1e-9;
    return scaleEditor() || std::abs(std::remainder(sourceRotation() - rotation(), 90)) < roundingNoise;
}

template<typename Part>
bool QZGraphicElement::replacePart(std::shared_ptr<Part> &field, std::shared_ptr<Part> part)
{
    if (!part)
        return false;
    field = std::move(part);
    field->setOwner(this);
    return true;
}

void QZGraphicElement::setPath(std::shared_ptr<QZGraphicPath> path)
{
    if (replacePart(m_path, std::move(path)))
        Q_EMIT pathChanged();
}

void QZGraphicElement::setFill(std::shared_ptr<QZGraphicFill> fill)
{
    if (replacePart(m_fill, std::move(fill)))
        Q_EMIT fillChanged();
}

void QZGraphicElement::setStroke(std::shared_ptr<QZGraphicStroke> stroke)
{
    if (replacePart(m_stroke, std::move(stroke)))
        Q_EMIT strokeChanged();
}

void QZGraphicElement::setShadow(std::shared_ptr<QZGraphicShadow> shadow)
{
    if (replacePart(m_shadow, std::move(shadow)))
        Q_EMIT shadowChanged();
}

void QZGraphicElement::setFeather(std::shared_ptr<QZGraphicFeather> feather)
{
    if (replacePart(m_feather, std::move(feather)))
        Q_EMIT featherChanged();
}

bool QZGraphicElement::acceptsFrame(const QRectF &bounds) const
{
    // A frame that would take the element beyond the largest double on the canvas could not be read again.
    return isReachable(bounds) && reachesOnCanvas(*m_path, bounds);
}

void QZGraphicElement::setBounds(const QRectF &bounds)
{
    // A value that is not finite is left unstored, and so is a frame that the element does not accept.
    if (!acceptsFrame(bounds))
        return;
    // Media that has no rectangle of its own lies on the frame, and follows it without one.
    if (allowsCustomScaleEditing() && !scaleEditorIsEditingSourceBounds() && !hasFrameAsSource())
        setSourceBounds(carriedSource(sourceBounds(), m_bounds, bounds, rotation(), sourceRotation() - rotation()));
    m_bounds = bounds;
    m_path->updateShapeForBoundsChange();
    Q_EMIT boundsChanged();
}

/// The step plays with the scale editor that is attached now, so that the media follows, or stays, as it does now.
/// Carried back, the media's rectangle could miss its place by rounding; so the step puts it back as it found it.
void QZGraphicElement::recordRotationUndo(double oldValue)
{
    // The rotation is stored already, and the media not yet turned.
    const auto restore = [snapshot = ScaleEditorSnapshot(*this),
                          carried = carriedPlaceAt(oldValue)](QZGraphicElement &element, double value) {
        snapshot.play(element, [&] {
            element.setRotation(value);
            if (carried)
                carried(element);
        });
    };
    recordUndo(this, restore, oldValue, undoNames::rotate);
}

/// Undo puts back the whole frame as it was, which the edited component alone could not: a locked resize holds the
/// side that follows at its floor, and the corner that a resize keeps in place moves the origin too.
void QZGraphicElement::recordFrameUndo(const LocalizedText &actionName)
{
    const auto restore = [snapshot = ScaleEditorSnapshot(*this), carried = carriedPlace(),
                          actionName](QZGraphicElement &element, const QRectF &frame) {
        snapshot.play(element, [&] {
            element.restoreFrame(frame, actionName);
            if (carried)
                carried(element);
        });
    };
    recordUndo(this, restore, bounds(), actionName);
}

void QZGraphicElement::restoreFrame(const QRectF &frame, const LocalizedText &actionName)
{
    if (!acceptsFrame(frame))
        return;
    recordFrameUndo(actionName);
    setBounds(frame);
}

EaselElement::CarriedPlace QZGraphicElement::carriedPlace() const
{
    return carriedPlaceAt(rotation());
}

EaselElement::CarriedPlace QZGraphicElement::carriedPlaceAt(double rotation) const
{
    const std::optional<QRectF> media = mediaPlace();
    if (!media)
        return {};
    // The media's place belongs with the frame and rotation that it had, which a step that was refused leaves.
    return [media, frame = bounds(), rotation](EaselElement &element) {
        auto *self = dynamic_cast<QZGraphicElement *>(&element);
        if (self && exactlyEqual(self->bounds(), frame) && self->rotation() == rotation)
            self->putMediaBack(media);
    };
}

std::optional<QRectF> QZGraphicElement::mediaPlace() const
{
    const QZMediaFillImageProperties *source = mediaSource();
    return source ? std::optional(source->customImageBounds()) : std::nullopt;
}

void QZGraphicElement::putMediaBack(const std::optional<QRectF> &place)
{
    QZMediaFillImageProperties *source = mediaSource();
    if (!place || !source || exactlyEqual(source->customImageBounds(), *place))
        return;
    source->setCustomImageBounds(*place);
    Q_EMIT sourceBoundsChanged();
}

void QZGraphicElement::setBoundsOriginX(double x)
{
    moveTo({x, boundsOriginY()});
}

void QZGraphicElement::setBoundsOriginY(double y)
{
    moveTo({boundsOriginX(), y});
}

void QZGraphicElement::moveTo(QPointF origin)
{
    const QRectF moved(origin, bounds().size());
    // Nothing is stored of a frame that is refused, so there is nothing to undo either.
    if (!acceptsFrame(moved))
        return;
    recordFrameUndo(undoNames::move);
    setBounds(moved);
}

void QZGraphicElement::setBoundsSizeWidth(double width)
{
    resizeAnchored(isAspectRatioLocked() ? proportionalSize(bounds().size(), width)
                                         : QSizeF(width, boundsSizeHeight()));
}

void QZGraphicElement::setBoundsSizeHeight(double height)
{
    resizeAnchored(isAspectRatioLocked() ? proportionalSize(bounds().size().transposed(), height).transposed()
                                         : QSizeF(boundsSizeWidth(), height));
}

void QZGraphicElement::resizeAnchored(const QSizeF &size)
{
    const QRectF resized(bounds().topLeft(), size);
    // Nothing is stored of a frame that is refused, so there is nothing to undo either.
    if (!acceptsFrame(resized))
        return;
    recordFrameUndo(undoNames::resize);
    m_path->setOriginalBounds(bounds());
    setBounds(resized);
    m_path->updateBoundsForRotation();
}

void QZGraphicElement::updateBounds()
{
    m_path->setOriginalBounds(bounds());
    m_path->updateBounds();
}

void QZGraphicElement::setRotation(double rotation)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(rotation))
        return;
    const double oldRotation = std::exchange(m_rotation, rotation);
    recordRotationUndo(oldRotation);

    if (scaleEditorIsEditingSourceBounds()) {
        // Undoing the rotation compensates again by itself.
        const UndoDisabler disabler(undoManager());
        setSourceRotation(sourceRotation() + oldRotation - rotation);
    } else if (mediaSource() && !hasFrameAsSource()) {
        const double turn = toRadians(flippedDegreeAngle(rotation - oldRotation));
        setSourceBounds(rotatedAroundCenterOf(sourceBounds(), bounds(), turn));
    }
    Q_EMIT rotationChanged();
}

QTransform QZGraphicElement::rotationTransform() const
{
    return rotationAbout(bounds().center(), flippedDegreeAngle(rotation()));
}

QZMediaFillImageProperties *QZGraphicElement::mediaSource() const
{
    return m_fill->type() == QZGraphicFillType::media ? m_fill->imageProperties() : nullptr;
}

bool QZGraphicElement::allowsCustomScaleEditing() const
{
    return mediaSource() != nullptr;
}

QRectF QZGraphicElement::sourceBounds() const
{
    QZMediaFillImageProperties *source = mediaSource();
    if (!source)
        return bounds();
    if (isZero(source->customImageBounds()) && !isZero(bounds()))
        source->setCustomImageBounds(bounds());
    return source->customImageBounds();
}

void QZGraphicElement::setSourceBounds(const QRectF &bounds)
{
    // A value that is not finite is left unstored, and so is one that reaches beyond the largest double.
    if (!isReachable(bounds))
        return;
    if (QZMediaFillImageProperties *source = mediaSource())
        source->setCustomImageBounds(bounds);
    Q_EMIT sourceBoundsChanged();
}

bool QZGraphicElement::acceptsSourceBounds(const QRectF &bounds) const
{
    return mediaSource() && QZCustomScaleEditorTarget::acceptsSourceBounds(bounds);
}

void QZGraphicElement::undoSourceBounds(const QRectF &oldValue)
{
    // Nothing is stored of a rectangle that is refused, so there is nothing to undo either.
    if (!isReachable(oldValue))
        return;
    recordUndo(this, &QZGraphicElement::undoSourceBounds, sourceBounds(), undoNames::sourceBounds);
    setSourceBounds(oldValue);
}

double QZGraphicElement::sourceRotation() const
{
    const QZMediaFillImageProperties *source = mediaSource();
    return rotation() + (source ? source->customImageRotation() : 0);
}

/// The media's own angle as it was stored, and the element's at the time. Added to the element's and taken off again,
/// the media's could come back a hair off.
struct QZGraphicElement::StoredSourceRotation
{
    double rotation;
    double mediaRotation;
};

void QZGraphicElement::setSourceRotation(double rotation)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(rotation))
        return;
    // The media's own angle is what is stored, and may overflow where the two do not.
    if (QZMediaFillImageProperties *source = mediaSource(); source && std::isfinite(rotation - this->rotation())) {
        recordUndo(this, &QZGraphicElement::restoreSourceRotation,
                   StoredSourceRotation{this->rotation(), source->customImageRotation()}, undoNames::sourceRotation);
        source->setCustomImageRotation(rotation - this->rotation());
    }
    Q_EMIT sourceRotationChanged();
}

void QZGraphicElement::restoreSourceRotation(const StoredSourceRotation &stored)
{
    QZMediaFillImageProperties *source = mediaSource();
    // Where the element has turned since, the media takes back the angle that it had on the canvas.
    if (!source || rotation() != stored.rotation) {
        setSourceRotation(stored.rotation + stored.mediaRotation);
        return;
    }
    recordUndo(this, &QZGraphicElement::restoreSourceRotation,
               StoredSourceRotation{rotation(), source->customImageRotation()}, undoNames::sourceRotation);
    source->setCustomImageRotation(stored.mediaRotation);
    Q_EMIT sourceRotationChanged();
}

bool QZGraphicElement::sourceIsAspectRatioLocked() const
{
    const QZMediaFillImageProperties *properties = m_fill->imageProperties();
    return properties && properties->customImageAspectLocked();
}

void QZGraphicElement::setSourceIsAspectRatioLocked(bool locked)
{
    if (QZMediaFillImageProperties *properties = m_fill->imageProperties())
        properties->setCustomImageAspectLocked(locked);
    Q_EMIT sourceIsAspectRatioLockedChanged();
}

QZCustomScaleEditor *QZGraphicElement::scaleEditor() const
{
    return m_scaleEditor;
}

/// What opening an editor changes, which it puts back if nothing is done with it.
struct QZGraphicElement::ScaleEditingStart
{
    QZScaleBehavior behavior;
    QRectF bounds;
};

struct QZGraphicElement::ScaleEditing
{
    ~ScaleEditing()
    {
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
    }

    /// Compared only: the editor may be on its way out.
    const QZCustomScaleEditor *editor;
    ScaleEditingStart start;
    /// The rectangle as last seen: one filled in from zero is what reading or drawing stores, which is no edit.
    QRectF seenBounds;
    /// Put back while the history plays, which must find the document as the steps left it.
    bool paused = false;
    std::vector<QMetaObject::Connection> connections;
};

void QZGraphicElement::setScaleEditor(QZCustomScaleEditor *editor)
{
    m_scaleEditor = editor;
    // Undo steps attach the editor of their time for as long as they play; that ends nothing.
    const UndoManager *manager = undoManager();
    const bool playing = manager && (manager->isUndoing() || manager->isRedoing());
    if (m_scaleEditing && m_scaleEditing->editor != editor && !playing)
        endScaleEditing();
}

/// Opening the editor is no edit: it changes the media silently, and either the first edit made while it is open keeps
/// that change (taking it into its own undo step where there is a history), or closing the editor puts it back.
void QZGraphicElement::prepareForCustomScaleEditor(QZCustomScaleEditor *editor)
{
    QZMediaFillImageProperties *source = mediaSource();
    if (!source)
        return;
    std::optional<ScaleEditingStart> start;
    if (m_scaleEditing && !m_scaleEditing->paused) {
        // The same editor again keeps what it found; another one first puts back what the last one changed.
        if (m_scaleEditing->editor == editor)
            start = std::exchange(m_scaleEditing, nullptr)->start;
        else
            endScaleEditing();
    }
    if (!start)
        start = ScaleEditingStart{source->scaleBehavior(), source->customImageBounds()};
    auto editing = std::make_shared<ScaleEditing>(editor, *start, source->customImageBounds());
    {
        const UndoDisabler disabler(undoManager());
        source->setScaleBehavior(QZScaleBehavior::customScale);
    }
    setScaleEditor(editor);
    editing->connections = {
        QObject::connect(source, &QZMediaFillImageProperties::scaleBehaviorChanged, source,
                         [this] { noteScaleEditingChange(false); }),
        QObject::connect(source, &QZMediaFillImageProperties::customImageBoundsChanged, source,
                         [this] { noteScaleEditingChange(true); }),
    };
    if (UndoManager *manager = undoManager()) {
        const auto pause = [this] { pauseScaleEditing(); };
        const auto resume = [this] { resumeScaleEditing(); };
        // Only a step that edits this element keeps what opening changed; one elsewhere in the document leaves it.
        const auto keep = [this](const void *target) {
            if (isSelfOrPart(target))
                keepScaleEditingStart();
        };
        editing->connections.insert(editing->connections.end(),
                                    {
                                        QObject::connect(manager, &UndoManager::willOpenGroup, manager, keep),
                                        QObject::connect(manager, &UndoManager::willUndo, manager, pause),
                                        QObject::connect(manager, &UndoManager::willRedo, manager, pause),
                                        QObject::connect(manager, &UndoManager::didUndo, manager, resume),
                                        QObject::connect(manager, &UndoManager::didRedo, manager, resume),
                                    });
    }
    m_scaleEditing = std::move(editing);
}

bool QZGraphicElement::isSelfOrPart(const void *target) const
{
    const auto is = [target](const auto &part) { return part && UndoManager::identityOf(&*part) == target; };
    if (is(this) || is(m_path) || is(m_fill) || is(m_stroke) || is(m_shadow) || is(m_feather))
        return true;
    if (is(m_fill->colorData()) || is(m_fill->gradientData()))
        return true;
    const std::shared_ptr<QZGraphicFillDataMedia> &media = m_fill->mediaData();
    if (!media)
        return false;
    const std::shared_ptr<QZMediaFill> &fill = media->mediaFill();
    if (is(media) || is(fill))
        return true;
    return fill
           && (is(fill->imageProperties()) || is(fill->audioProperties()) || is(fill->audioFileProperties())
               || is(fill->videoProperties()) || is(fill->liveVideoProperties()));
}

/// An edit that registers nothing (there is no history, or it is switched off) still keeps what opening changed.
void QZGraphicElement::noteScaleEditingChange(bool boundsChanged)
{
    if (!m_scaleEditing || m_scaleEditing->paused)
        return;
    const UndoManager *manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        return;
    if (boundsChanged) {
        const QZMediaFillImageProperties *source = mediaSource();
        const QRectF seen = std::exchange(m_scaleEditing->seenBounds, source ? source->customImageBounds() : QRectF());
        if (isZero(seen))
            return;
    }
    keepScaleEditingStart();
}

void QZGraphicElement::keepScaleEditingStart()
{
    const std::shared_ptr<ScaleEditing> editing = std::exchange(m_scaleEditing, nullptr);
    if (UndoManager *manager = undoManager(); editing && manager) {
        manager->registerUndo(
            this, [start = editing->start](QZGraphicElement &element) { element.restoreScaleEditingStart(start); });
    }
}

void QZGraphicElement::pauseScaleEditing()
{
    if (m_scaleEditing->paused)
        return;
    m_scaleEditing->paused = true;
    const UndoDisabler disabler(undoManager());
    restoreScaleEditingStart(m_scaleEditing->start);
}

void QZGraphicElement::resumeScaleEditing()
{
    const std::shared_ptr<ScaleEditing> editing = m_scaleEditing;
    if (!editing->paused)
        return;
    m_scaleEditing = nullptr;
    if (QZCustomScaleEditor *editor = m_scaleEditor; editor && editor == editing->editor)
        prepareForCustomScaleEditor(editor);
}

void QZGraphicElement::endScaleEditing()
{
    const std::shared_ptr<ScaleEditing> editing = std::exchange(m_scaleEditing, nullptr);
    if (!editing->paused) {
        const UndoDisabler disabler(undoManager());
        restoreScaleEditingStart(editing->start);
    }
}

void QZGraphicElement::restoreScaleEditingStart(const ScaleEditingStart &start)
{
    QZMediaFillImageProperties *source = mediaSource();
    if (!source)
        return;
    if (UndoManager *manager = undoManager()) {
        manager->registerUndo(this, [now = ScaleEditingStart{source->scaleBehavior(), source->customImageBounds()}](
                                        QZGraphicElement &element) { element.restoreScaleEditingStart(now); });
    }
    const UndoDisabler disabler(undoManager());
    source->setScaleBehavior(start.behavior);
    source->setCustomImageBounds(start.bounds);
    Q_EMIT sourceBoundsChanged();
}

bool QZGraphicElement::hasFrameAsSource() const
{
    const QZMediaFillImageProperties *source = mediaSource();
    return source && isZero(source->customImageBounds());
}

bool QZGraphicElement::scaleEditorIsEditingSourceBounds() const
{
    return scaleEditor() && mediaSource();
}

double QZGraphicElement::featherRadius() const
{
    return m_feather->radius();
}

void QZGraphicElement::setFeatherRadius(double radius)
{
    m_feather->setRadius(radius);
}

bool QZGraphicElement::isEditable() const
{
    return !m_path->shape() && !locked();
}

bool QZGraphicElement::isClosed() const
{
    return m_path->isClosed();
}

double QZGraphicElement::selectionBorderAlpha() const
{
    return m_path->shapeType() == QZShapeType::rectangle ? 1 - m_fill->alpha() : 1;
}

QZSelectionHandleTypes QZGraphicElement::enabledSelectionHandles() const
{
    return QZSelectionHandleType::all;
}

QString QZGraphicElement::popoverTextForOperation(EaselElementOperationType operation, const QString &unitLabel,
                                                  double unitRatio, QPointF) const
{
    return m_path->popoverTextForOperation(operation, unitLabel, unitRatio);
}

QList<EaselControlPoint> QZGraphicElement::controlPoints()
{
    return locked() ? QList<EaselControlPoint>() : m_path->controlPoints();
}

QList<EaselControlPoint> QZGraphicElement::relatedPoints(const EaselControlPoint &point)
{
    return locked() ? QList<EaselControlPoint>() : m_path->relatedPoints(point);
}

std::optional<EaselControlPoint> QZGraphicElement::addPathPoint(const EaselControlPoint &at)
{
    return at.type() == EaselControlPointType::midPoint ? m_path->addPathPointAtMidPoint(at)
                                                        : m_path->addPathPointAtPoint(at);
}

void QZGraphicElement::closePath()
{
    m_path->closePath();
}

void QZGraphicElement::removePathPoint(const QUuid &uuid)
{
    m_path->removePathPoint(uuid);
}

void QZGraphicElement::reversePathPoints()
{
    m_path->reversePoints();
}

void QZGraphicElement::togglePathPoint(const QUuid &uuid)
{
    m_path->togglePathPoint(uuid);
}

void QZGraphicElement::startControlPointDrag(const QList<EaselControlPoint> &points)
{
    m_path->startControlPointDrag(points);
}

void QZGraphicElement::continueControlPointDrag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    m_path->continueControlPointDrag(from, to, modifiers);
}

void QZGraphicElement::endControlPointDrag()
{
    m_path->endControlPointDrag();
}

QList<EaselElementParameter> QZGraphicElement::popoverParameters() const
{
    return locked() ? QList<EaselElementParameter>() : m_path->popoverParameters();
}

void QZGraphicElement::popoverParameterChanged(const EaselElementParameter &parameter)
{
    m_path->popoverParameterChanged(parameter);
}

} // namespace qz
