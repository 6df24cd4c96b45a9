/*
 * Keeps the drawing settings of a media fill, converts them to and from their wire message and
 * makes the user's changes undoable. Reading fills the fields directly, while copying goes through
 * the setters with undo disabled. The scale, flip and native rotation setters share store(), which
 * decides whether a change is recorded, and its answer also decides whether flips and rotation
 * post a notification. Edits of one component or inset of the custom rectangle meet in
 * editCustomImageBounds(), which records the undo and then writes through setCustomImageBounds().
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/media.pb.h>
#include <platform/NotificationCenter.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText scaleBehavior{figuraBundle, "UNDO_SET_SCALE_BEHAVIOR"};
constexpr LocalizedText scaleAlignment{figuraBundle, "UNDO_SET_SCALE_ALIGNMENT"};
constexpr LocalizedText flippedHorizontally{figuraBundle, "UNDO_SET_FLIPPED_HORIZONTALLY"};
constexpr LocalizedText flippedVertically{figuraBundle, "UNDO_SET_FLIPPED_VERTICALLY"};
constexpr LocalizedText nativeRotation{figuraBundle, "UNDO_SET_NATIVE_ROTATION"};
constexpr LocalizedText alphaInverted{figuraBundle, "UNDO_INVERT_ALPHA"};
// Used for edits of single components and insets. setCustomImageBounds() records nothing itself,
// and setScaleBehavior() records the old rectangle without a name.
constexpr LocalizedText customImageBounds{figuraBundle, "UNDO_SET_CUSTOM_IMAGE_BOUNDS"};
} // namespace undoNames

} // namespace

const QString QZMediaFillImageProperties::rotationChangedNotification =
    QStringLiteral("imagePropertiesRotationDidChange");
// Shared by both flips, so an observer has to read both flags from the sender to learn which one
// changed.
const QString QZMediaFillImageProperties::flippingChangedNotification =
    QStringLiteral("imagePropertiesFlippingDidChange");

// Writes the fields of a new object directly, so reading emits no signals, records no undo and
// posts no notifications.
std::shared_ptr<QZMediaFillImageProperties>
QZMediaFillImageProperties::fromProtoData(const wire::Media_DrawingProperties &message)
{
    auto properties = std::make_shared<QZMediaFillImageProperties>();
    properties->m_scaleBehavior = qz::fromProtoData(message.scale_behavior());
    properties->m_scaleAlignment = qz::fromProtoData(message.scale_alignment());
    properties->m_isFlippedVertically = message.flipped_vertically();
    properties->m_isFlippedHorizontally = message.flipped_horizontally();
    properties->m_nativeRotation = qz::fromProtoData(message.native_rotation());
    properties->m_naturalSize = wire::fromProto(message.natural_size());
    properties->m_customImageRotation = readFinite(message, "customImageRotation", message.custom_image_rotation());
    properties->m_customImageBounds = readReachableRect(message.custom_image_bounds());
    properties->m_customImageAspectLocked = message.custom_image_aspect_locked();
    properties->m_alphaInverted = message.alpha_inverted();
    return properties;
}

wire::Media_DrawingProperties QZMediaFillImageProperties::protoData() const
{
    wire::Media_DrawingProperties message;
    message.set_scale_behavior(qz::protoData(m_scaleBehavior));
    message.set_scale_alignment(qz::protoData(m_scaleAlignment));
    message.set_flipped_vertically(m_isFlippedVertically);
    message.set_flipped_horizontally(m_isFlippedHorizontally);
    message.set_native_rotation(qz::protoData(m_nativeRotation));
    *message.mutable_natural_size() = wire::toProto(m_naturalSize);
    message.set_custom_image_rotation(m_customImageRotation);
    *message.mutable_custom_image_bounds() = wire::toProto(m_customImageBounds);
    message.set_custom_image_aspect_locked(m_customImageAspectLocked);
    message.set_alpha_inverted(m_alphaInverted);
    return message;
}

std::shared_ptr<QZMediaFillImageProperties> QZMediaFillImageProperties::copy() const
{
    auto copy = std::make_shared<QZMediaFillImageProperties>();
    copy->copyProperties(*this);
    return copy;
}

void QZMediaFillImageProperties::copyProperties(const QZMediaFillImageProperties &other)
{
    // Has to outlive the setter calls below, several of which record undo. Signals still go out,
    // one per setter, so a listener can see a mixture of old and new settings until the last one
    // has run.
    const UndoDisabler disabler(undoManager());
    setScaleBehavior(other.scaleBehavior());
    setScaleAlignment(other.scaleAlignment());
    setFlippedHorizontally(other.isFlippedHorizontally());
    setFlippedVertically(other.isFlippedVertically());
    setNativeRotation(other.nativeRotation());
    setNaturalSize(other.naturalSize());
    setCustomImageRotation(other.customImageRotation());
    setCustomImageBounds(other.customImageBounds());
    setCustomImageAspectLocked(other.customImageAspectLocked());
    setAlphaInverted(other.alphaInverted());
}

/// Stores the value. True, with undo registered, where that is a real change and the user's.
template<typename Value>
bool QZMediaFillImageProperties::store(Value &field, Value value, void (QZMediaFillImageProperties::*setter)(Value),
                                       const LocalizedText &name)
{
    // The assignment comes before the test, so a change that is not the user's is stored too, just
    // without undo. A false result therefore does not mean that the value was refused.
    const Value oldValue = std::exchange(field, value);
    if (value == oldValue || !isUserChange())
        return false;
    // The undo step goes back through the setter instead of writing the field, so listeners hear
    // of the restored value as well.
    recordUndo(this, setter, oldValue, name);
    return true;
}

void QZMediaFillImageProperties::setScaleBehavior(QZScaleBehavior behavior)
{
    // Drawing stores the rectangle of the behaviour that it draws, overwriting one that the user has arranged; the
    // undo of this change puts back the one from before it.
    if (behavior != m_scaleBehavior && isUserChange())
        recordUndo(this, &QZMediaFillImageProperties::setCustomImageBounds, m_customImageBounds);
    // Has to follow the comparison above, which needs the old behaviour still in m_scaleBehavior.
    store(m_scaleBehavior, behavior, &QZMediaFillImageProperties::setScaleBehavior, undoNames::scaleBehavior);
    // Emitted even if the value is the same as before. A handler that sets the property again
    // unconditionally would therefore recurse.
    Q_EMIT scaleBehaviorChanged();
}

void QZMediaFillImageProperties::setScaleAlignment(QZScaleAlignment alignment)
{
    store(m_scaleAlignment, alignment, &QZMediaFillImageProperties::setScaleAlignment, undoNames::scaleAlignment);
    Q_EMIT scaleAlignmentChanged();
}

void QZMediaFillImageProperties::setFlippedHorizontally(bool flipped)
{
    // The notification depends on the result of store(), the signal below does not: setting the
    // present value again emits the signal but posts nothing.
    if (store(m_isFlippedHorizontally, flipped, &QZMediaFillImageProperties::setFlippedHorizontally,
              undoNames::flippedHorizontally))
        NotificationCenter::instance().post(flippingChangedNotification, this);
    Q_EMIT isFlippedHorizontallyChanged();
}

void QZMediaFillImageProperties::setFlippedVertically(bool flipped)
{
    if (store(m_isFlippedVertically, flipped, &QZMediaFillImageProperties::setFlippedVertically,
              undoNames::flippedVertically))
        NotificationCenter::instance().post(flippingChangedNotification, this);
    Q_EMIT isFlippedVerticallyChanged();
}

void QZMediaFillImageProperties::setNativeRotation(NativeRotation rotation)
{
    if (store(m_nativeRotation, rotation, &QZMediaFillImageProperties::setNativeRotation, undoNames::nativeRotation))
        NotificationCenter::instance().post(rotationChangedNotification, this);
    Q_EMIT nativeRotationChanged();
}

// The right and bottom insets of the custom rectangle are measured from this size, so a new size
// changes what they return although the rectangle itself stays as it is.
void QZMediaFillImageProperties::setNaturalSize(const QSizeF &size)
{
    // A value that is not finite is left unstored.
    if (!isFinite(size))
        return;
    m_naturalSize = size;
    Q_EMIT naturalSizeChanged();
}

// The angle is not wrapped into one turn: 450 is stored as 450, not as 90.
void QZMediaFillImageProperties::setCustomImageRotation(double degrees)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(degrees))
        return;
    m_customImageRotation = degrees;
    Q_EMIT customImageRotationChanged();
}

// Also the way back for the rectangle that setScaleBehavior() records, and the last step of
// editCustomImageBounds(), which has recorded its own undo by then.
void QZMediaFillImageProperties::setCustomImageBounds(const QRectF &bounds)
{
    // A value that is not finite is left unstored, and so is one that reaches beyond the largest double, which could
    // not be read again.
    if (!isReachable(bounds))
        return;
    m_customImageBounds = bounds;
    Q_EMIT customImageBoundsChanged();
}

void QZMediaFillImageProperties::setCustomImageAspectLocked(bool locked)
{
    m_customImageAspectLocked = locked;
    Q_EMIT customImageAspectLockedChanged();
}

void QZMediaFillImageProperties::setAlphaInverted(bool inverted)
{
    // Bypasses store(), so there is no comparison with the old value and no isUserChange() test
    // here. The exchange stores the new flag and hands the old one to the undo step.
    recordUndo(this, &QZMediaFillImageProperties::setAlphaInverted, std::exchange(m_alphaInverted, inverted),
               undoNames::alphaInverted);
    // The new flag is already stored, so an image that the owner builds after this call sees it. A
    // copy has no owner and skips the step.
    if (owner())
        owner()->invalidateCachedImage(false);
    Q_EMIT alphaInvertedChanged();
}

// Moves the rectangle without resizing it, so the right edge moves along.
// setCustomImageBoundsLeft() sets the same x but keeps the right edge where it is.
void QZMediaFillImageProperties::setCustomImageBoundsOriginX(double x)
{
    editCustomImageBounds({.x = x});
}

void QZMediaFillImageProperties::setCustomImageBoundsOriginY(double y)
{
    editCustomImageBounds({.y = y});
}

void QZMediaFillImageProperties::setCustomImageBoundsWidth(double width)
{
    editCustomImageBounds({.width = width});
}

void QZMediaFillImageProperties::setCustomImageBoundsHeight(double height)
{
    editCustomImageBounds({.height = height});
}

// The width gives up what x gains, which holds the right edge still. With x 10 and width 100, an
// inset of 30 gives width 100 - (30 - 10) = 80, and the right edge stays at 110.
void QZMediaFillImageProperties::setCustomImageBoundsLeft(double inset)
{
    editCustomImageBounds({.x = inset, .width = m_customImageBounds.width() - (inset - m_customImageBounds.x())});
}

void QZMediaFillImageProperties::setCustomImageBoundsTop(double inset)
{
    editCustomImageBounds({.y = inset, .height = m_customImageBounds.height() - (inset - m_customImageBounds.y())});
}

// Normalizing makes right() the larger x even for a negative width. In a picture 200 wide, x 110
// with width -100 spans 10 to 110, so the inset is 90, the same as for x 10 with width 100.
double QZMediaFillImageProperties::customImageBoundsRight() const
{
    return m_naturalSize.width() - m_customImageBounds.normalized().right();
}

// Turns the inset into a width, as x stays fixed. In a picture 200 wide with x 10, an inset of 50
// gives width 200 - 50 - 10 = 140, which puts the right edge at 150.
void QZMediaFillImageProperties::setCustomImageBoundsRight(double inset)
{
    editCustomImageBounds({.width = m_naturalSize.width() - inset - m_customImageBounds.x()});
}

double QZMediaFillImageProperties::customImageBoundsBottom() const
{
    return m_naturalSize.height() - m_customImageBounds.normalized().bottom();
}

// The same sum vertically: in a picture 150 high with y 20, an inset of 30 gives height 100 and a
// bottom edge at 120.
void QZMediaFillImageProperties::setCustomImageBoundsBottom(double inset)
{
    editCustomImageBounds({.height = m_naturalSize.height() - inset - m_customImageBounds.y()});
}

void QZMediaFillImageProperties::editCustomImageBounds(const BoundsEdit &edit)
{
    const QRectF old = m_customImageBounds;
    const QRectF edited(edit.x.value_or(old.x()), edit.y.value_or(old.y()), edit.width.value_or(old.width()),
                        edit.height.value_or(old.height()));
    // A rectangle that is not finite is left unstored, nor one that reaches beyond the largest double: an inset can
    // overflow even where every value given is finite.
    if (!isReachable(edited))
        return;
    const auto restoring = [](std::optional<double> component, double oldValue) {
        return component ? std::optional(oldValue) : std::nullopt;
    };
    // The undo is an edit of the same shape: components that this edit leaves out stay empty in
    // it. Changing x from 10 to 30 records just x 10, so a height changed later by other means
    // survives the undo.
    recordUndo(this, &QZMediaFillImageProperties::editCustomImageBounds,
               BoundsEdit{restoring(edit.x, old.x()), restoring(edit.y, old.y()), restoring(edit.width, old.width()),
                          restoring(edit.height, old.height())},
               undoNames::customImageBounds);

    const QPointF origin(edit.x.value_or(old.x()), edit.y.value_or(old.y()));
    // An edit of both position and size is stored in two steps and signals twice. For the left
    // inset example, listeners first see x 30 with width 100, then x 30 with width 80. The second
    // step repeats the new origin, so the final rectangle does not depend on the first.
    if (edit.x || edit.y)
        setCustomImageBounds({origin, old.size()});
    if (edit.width || edit.height)
        setCustomImageBounds({origin, QSizeF(edit.width.value_or(old.width()), edit.height.value_or(old.height()))});
}

} // namespace qz
