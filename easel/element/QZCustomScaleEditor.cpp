/*
 * Edits the media rectangle and rotation held by a target element, reading them from the target
 * each time instead of keeping a copy. Writes take two routes: setBounds() stores what it is
 * given, while the component setters build a rectangle in moveTo() or resizeTo(), have it
 * validated where the target must stay covered, and end in storeComponent(), which registers undo
 * before it calls setBounds(). The covering rules work axis by axis in the target's unrotated
 * frame. The target records one attached editor, and attach() and detach() compare that record
 * with this editor before they change it.
 */
#include <easel/element/QZCustomScaleEditor.h>
#include <outside/sundry/Geometry.h>
#include <outside/sundry/RotationTransform.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>

#include <cmath>
#include <cstdio>

namespace qz {

namespace {

/// The side that follows a locked aspect ratio never gets shorter than this.
constexpr double shortestFollowingSide = 1.0;

/// `size` with a new width, and with `keepsRatio` a height to match.
QSizeF withWidth(QSizeF size, double width, bool keepsRatio)
{
    // With the lock off or a side of zero there is no ratio to follow, so only the width changes.
    // This also keeps zero out of the divisions below.
    if (!keepsRatio || size.width() == 0 || size.height() == 0)
        return {width, size.height()};
    // Going from 200 x 100 to a width of 50 gives 100 * (50 / 200) = 25.
    const double height = size.height() * (width / std::abs(size.width()));
    // At 400 x 100, a width of 2 would give a height of 0.5, so the result is 4 x 1 instead. If
    // the old height is positive, a zero or negative width ends here too.
    if (height < shortestFollowingSide)
        return {std::abs(size.width() / size.height()) * shortestFollowingSide, shortestFollowingSide};
    return {width, height};
}

/// One axis of a rectangle.
struct Span
{
    double start;
    double length;

    double end() const { return start + std::abs(length); }
};

struct Spans
{
    explicit Spans(const QRectF &rect)
        : x{rect.x(), rect.width()}
        , y{rect.y(), rect.height()}
    {}

    QRectF rect() const { return {x.start, y.start, x.length, y.length}; }

    Span x;
    Span y;
};

void slideOver(Span &media, const Span &target)
{
    // At most one edge is corrected, and the length stays. Against a target from 0 to 80, media of
    // length 100 that starts at 30 moves to 0; starting at -50 it ends at 50, so it moves to 80 -
    // 100 = -20.
    if (media.start > target.start)
        media.start = target.start;
    else if (target.end() > media.end())
        media.start = target.end() - std::abs(media.length);
}

/// Applies `correct` to the media as seen in the target's unrotated frame.
template<typename Correction>
QRectF correctedInFrameOf(const EaselElement &target, const QRectF &proposed, Correction correct)
{
    // Edges can be compared only along the target's own sides, so the media is first turned back
    // by the target's angle. The second turn takes the opposite angle and returns the corrected
    // rectangle to the canvas.
    const QRectF frame = target.bounds();
    const double angle = toRadians(flippedDegreeAngle(target.rotation()));
    Spans media(rotatedAroundCenterOf(proposed, frame, -angle));
    correct(media, Spans(frame));
    return rotatedAroundCenterOf(media.rect(), frame, angle);
}

} // namespace

QZCustomScaleEditor::QZCustomScaleEditor(std::shared_ptr<QZCustomScaleEditorTarget> editingTarget)
    : m_target(std::move(editingTarget))
{
    Q_ASSERT(m_target);
    // The target receives `this` while the constructor is still running: no shared_ptr owns the
    // editor yet, so copy() would return null during this call.
    m_target->prepareForCustomScaleEditor(this);
}

QZCustomScaleEditor::QZCustomScaleEditor(std::shared_ptr<QZCustomScaleEditorTarget> editingTarget, StandIn)
    : m_target(std::move(editingTarget))
{}

QZCustomScaleEditor::~QZCustomScaleEditor()
{
    detach();
}

QStringList QZCustomScaleEditor::observablePropertyKeys()
{
    return {QStringLiteral("bounds"),          QStringLiteral("boundsOriginX"),    QStringLiteral("boundsOriginY"),
            QStringLiteral("boundsSizeWidth"), QStringLiteral("boundsSizeHeight"), QStringLiteral("rotation")};
}

void QZCustomScaleEditor::setEditingTarget(std::shared_ptr<QZCustomScaleEditorTarget> target)
{
    Q_ASSERT(target);
    // Must precede the assignment, because detach() works on m_target: the old target would
    // otherwise keep pointing at this editor.
    detach();
    m_target = std::move(target);
    m_target->prepareForCustomScaleEditor(this);
}

void QZCustomScaleEditor::attach()
{
    if (m_target->scaleEditor() != this)
        m_target->prepareForCustomScaleEditor(this);
}

void QZCustomScaleEditor::detach()
{
    if (m_target->scaleEditor() == this)
        m_target->setScaleEditor(nullptr);
}

QRectF QZCustomScaleEditor::bounds() const
{
    return m_target->sourceBounds();
}

void QZCustomScaleEditor::setBounds(const QRectF &bounds)
{
    m_target->setSourceBounds(bounds);
    Q_EMIT boundsChanged();
}

double QZCustomScaleEditor::boundsOriginX() const
{
    return bounds().x() - componentOrigin().x();
}

void QZCustomScaleEditor::setBoundsOriginX(double x)
{
    // With component origins relative to a target at x = 100, media at 80 reads as -20, and
    // writing 5 puts it at 105. The old value is passed on in the same relative terms, since undo
    // feeds it back to this setter.
    if (std::isfinite(x))
        moveTo({x + componentOrigin().x(), bounds().y()}, &QZCustomScaleEditor::setBoundsOriginX, boundsOriginX());
}

double QZCustomScaleEditor::boundsOriginY() const
{
    return bounds().y() - componentOrigin().y();
}

void QZCustomScaleEditor::setBoundsOriginY(double y)
{
    if (std::isfinite(y))
        moveTo({bounds().x(), y + componentOrigin().y()}, &QZCustomScaleEditor::setBoundsOriginY, boundsOriginY());
}

double QZCustomScaleEditor::boundsSizeWidth() const
{
    return bounds().width();
}

void QZCustomScaleEditor::setBoundsSizeWidth(double width)
{
    // A value that is not finite is left unstored, though a locked ratio would floor it to a finite size.
    if (std::isfinite(width))
        resizeTo(withWidth(bounds().size(), width, isAspectRatioLocked()), &QZCustomScaleEditor::setBoundsSizeWidth,
                 std::abs(boundsSizeWidth()));
}

double QZCustomScaleEditor::boundsSizeHeight() const
{
    return bounds().height();
}

void QZCustomScaleEditor::setBoundsSizeHeight(double height)
{
    // Swapping the sides makes the height the leading one. With the ratio locked, 200 x 100 and a
    // new height of 50 go in as 100 x 200, come out as 50 x 100 and are swapped back to 100 x 50.
    if (std::isfinite(height))
        resizeTo(withWidth(bounds().size().transposed(), height, isAspectRatioLocked()).transposed(),
                 &QZCustomScaleEditor::setBoundsSizeHeight, std::abs(boundsSizeHeight()));
}

QPointF QZCustomScaleEditor::componentOrigin() const
{
    return m_target->offsetByParentsBounds() ? m_target->bounds().topLeft() : QPointF();
}

void QZCustomScaleEditor::moveTo(QPointF origin, ComponentSetter setter, double oldValue)
{
    const QRectF proposed(origin, bounds().size());
    // The validator is virtual; asking first means that an override takes part in a component
    // write only when the target must stay covered.
    storeComponent(m_target->requiresTargetBoundsFill() ? validateMoveBounds(proposed) : proposed, setter, oldValue);
}

void QZCustomScaleEditor::resizeTo(QSizeF size, ComponentSetter setter, double oldValue)
{
    const QRectF proposed(bounds().topLeft(), size);
    storeComponent(m_target->requiresTargetBoundsFill() ? validateResizeBounds(proposed) : proposed, setter, oldValue);
}

void QZCustomScaleEditor::storeComponent(const QRectF &bounds, ComponentSetter setter, double oldValue)
{
    // Nothing is stored of a rectangle that the target refuses, so there is nothing to undo either.
    if (!m_target->acceptsSourceBounds(bounds))
        return;
    // The target's step restores the rectangle. The editor's own lets the fields that are bound to it follow.
    m_target->undoSourceBounds(this->bounds());
    // The target's step had to be registered while it still held the old rectangle. The step below
    // replays the component's setter, so it is validated and registered again in its turn.
    if (UndoManager *manager = undoManager()) {
        manager->registerUndo(
            this, [setter, oldValue, target = Weak<QZCustomScaleEditorTarget>(m_target)](QZCustomScaleEditor &editor) {
                // After setEditingTarget() the old value would land on the wrong media, so the
                // step then does nothing. A target that has gone matches nothing either, as
                // m_target is never null.
                if (editor.m_target.get() == target.get())
                    (editor.*setter)(oldValue);
            });
    }
    setBounds(bounds);
}

double QZCustomScaleEditor::rotation() const
{
    return m_target->sourceRotation();
}

void QZCustomScaleEditor::setRotation(double rotation)
{
    m_target->setSourceRotation(rotation);
    Q_EMIT rotationChanged();
}

bool QZCustomScaleEditor::allowsRotation() const
{
    return m_target->allowsRotation();
}

QRectF QZCustomScaleEditorTarget::shownSourceBounds() const
{
    const QRectF media = sourceBounds();
    // mapRect() yields the upright box around the turned rectangle: 100 x 40 at the origin, given
    // a quarter turn about (50, 20), becomes 40 x 100 at (30, -30).
    return rotationAbout(media.center(), flippedDegreeAngle(sourceRotation())).mapRect(media);
}

QRectF QZCustomScaleEditor::drawingBounds(bool rotated) const
{
    return rotated ? m_target->shownSourceBounds() : bounds();
}

void QZCustomScaleEditor::setLocked(bool locked)
{
    m_locked = locked;
    Q_EMIT lockedChanged();
}

void QZCustomScaleEditor::setIsEditable(bool editable)
{
    m_isEditable = editable;
    Q_EMIT isEditableChanged();
}

bool QZCustomScaleEditor::isAspectRatioLocked() const
{
    return m_target->sourceIsAspectRatioLocked();
}

void QZCustomScaleEditor::setIsAspectRatioLocked(bool locked)
{
    // This lock is kept by the target and so outlasts the editor, unlike m_locked and
    // m_isEditable.
    m_target->setSourceIsAspectRatioLocked(locked);
    Q_EMIT isAspectRatioLockedChanged();
}

bool QZCustomScaleEditor::isMovingWithEditingTarget() const
{
    return m_target->isMovingWithEditingTarget();
}

QColor QZCustomScaleEditor::selectionHandleColor() const
{
    return m_target->selectionHandleColor();
}

UndoManager *QZCustomScaleEditor::undoManager() const
{
    return m_target->undoManager();
}

void QZCustomScaleEditor::enableUndoManager()
{
    m_target->enableUndoManager();
}

void QZCustomScaleEditor::disableUndoManager()
{
    m_target->disableUndoManager();
}

void QZCustomScaleEditor::draw(DrawingContext &context, bool, EaselElementDrawingHints, double)
{
    if (m_target->allowsCustomScaleEditing())
        return;
    context.painter().fillRect(bounds(), Qt::red);
    std::puts("something went wrong, can't draw element that doesn't allow customScaleEditing");
}

std::shared_ptr<EaselElement> QZCustomScaleEditor::copy() const
{
    // Null unless a shared_ptr owns the editor.
    return std::const_pointer_cast<EaselElement>(weak_from_this().lock());
}

QRectF QZCustomScaleEditor::validateMoveBounds(const QRectF &proposed) const
{
    if (!m_target->requiresTargetBoundsFill())
        return proposed;
    return correctedInFrameOf(*m_target, proposed, [](Spans &media, const Spans &target) {
        slideOver(media.x, target.x);
        slideOver(media.y, target.y);
    });
}

QRectF QZCustomScaleEditor::validateResizeBounds(const QRectF &proposed) const
{
    if (!m_target->requiresTargetBoundsFill())
        return proposed;

    const bool keepsRatio = isAspectRatioLocked();
    const QSizeF toCover = m_target->bounds().normalized().size();
    // Equal sizes are refused too. In a component write, storeComponent() then stores the present
    // rectangle again, and its boundsChanged() lets a bound field return to the old value.
    if (keepsRatio && !(std::abs(proposed.width()) > toCover.width() && std::abs(proposed.height()) > toCover.height()))
        return bounds();

    // Locked media that gets this far exceeds the target both ways, so the side that follows is always long enough.
    const auto stretch = [keepsRatio](Span &side, Span &other, double length) {
        // Has to run before side.length is replaced, since the factor is the new length over the
        // old one.
        if (keepsRatio)
            other.length *= length / side.length;
        side.length = length;
    };
    const auto coverStart = [&](Span &side, Span &other, const Span &target) {
        // Moves the start and keeps the end: media from 30 with length 100, against a target start
        // of 0, becomes 0 with length 100 + 30 - 0 = 130.
        if (side.start > target.start)
            stretch(side, other, side.length + std::exchange(side.start, target.start) - target.start);
    };
    const auto coverEnd = [&](Span &side, Span &other, const Span &target) {
        if (target.end() > side.end())
            stretch(side, other, target.end() - side.start);
    };
    return correctedInFrameOf(*m_target, proposed, [&](Spans &media, const Spans &target) {
        // Starts come first because coverEnd() measures from them. For positive lengths a locked
        // stretch only lengthens the other side, so covered edges stay covered. Take a 100 x 100
        // target at the origin and locked media of 150 x 120 at (20, -10): the first call makes
        // the width 170 and the height 120 * 170 / 150 = 136, and the other three change nothing.
        coverStart(media.x, media.y, target.x);
        coverStart(media.y, media.x, target.y);
        coverEnd(media.x, media.y, target.x);
        coverEnd(media.y, media.x, target.y);
    });
}

} // namespace qz
