/*
 * Keeps a shadow's values, converts them to and from their message, and turns angle and offset
 * into a displacement for the drawing context. The four number setters share store() and its undo
 * action restore(), which find the field and its signal through member pointers. Geometry runs
 * from offsetSize() through displacement() into bounds, drawing and key. draw() and drawingKey()
 * have to work from the same inputs, so that the key follows what is drawn.
 */
#include <figura/effects/QZGraphicShadow.h>
#include <outside/sundry/Geometry.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <cmath>
#include <utility>

namespace qz {

wire::Graphics_Shadow_TypeEnum protoData(QZGraphicShadowType type)
{
    return wire::Graphics_Shadow_TypeEnum(type);
}

QZGraphicShadowType fromProtoData(wire::Graphics_Shadow_TypeEnum type)
{
    if (!wire::Graphics_Shadow_TypeEnum_IsValid(type))
        throw ProtobufSerializableError::unknownCase("shadowType", type);
    return QZGraphicShadowType(type);
}

QZGraphicShadow::QZGraphicShadow(QZGraphicShadowParent *owner)
    : m_owner(owner)
{}

std::shared_ptr<QZGraphicShadow> QZGraphicShadow::fromProtoData(const wire::Graphics_Shadow &message)
{
    // Rejects NaN and infinity and names the property in the error; finite numbers pass unchanged,
    // even out of range.
    const auto finite = [&](const char *property, double value) {
        if (!std::isfinite(value))
            throw ProtobufSerializableError(message, QString::fromLatin1(property), value);
        return value;
    };
    auto shadow = std::make_shared<QZGraphicShadow>();
    // The order must follow the fields of Values. Angle, offset, radius and opacity are all
    // doubles, so swapping two of them would still compile.
    shadow->m_values = {qz::fromProtoData(message.type()),  finite("angle", message.angle()),
                        finite("offset", message.offset()), finite("radius", message.radius()),
                        wire::fromProto(message.color()),   finite("opacity", message.opacity())};
    return shadow;
}

wire::Graphics_Shadow QZGraphicShadow::protoData() const
{
    wire::Graphics_Shadow message;
    // The qualifier is needed: inside the class, the member protoData() hides the free function
    // for the type.
    message.set_type(qz::protoData(type()));
    message.set_angle(angle());
    message.set_offset(offset());
    message.set_radius(radius());
    *message.mutable_color() = wire::toProto(color());
    message.set_opacity(opacity());
    return message;
}

std::shared_ptr<QZGraphicShadow> QZGraphicShadow::copy() const
{
    auto shadow = std::make_shared<QZGraphicShadow>(owner());
    // Copies the values past the setters, so numbers out of range survive and no undo step or
    // signal arises.
    shadow->m_values = m_values;
    return shadow;
}

QStringList QZGraphicShadow::observablePropertyKeys()
{
    // There is no "type" key: "enabled" covers it, and both properties notify through
    // typeChanged().
    return {"enabled", "angle", "offset", "radius", "color", "opacity"};
}

UndoManager *QZGraphicShadow::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZGraphicShadow::setType(QZGraphicShadowType type)
{
    recordUndo(this, &QZGraphicShadow::setType, std::exchange(m_values.type, type));
    Q_EMIT typeChanged();
}

void QZGraphicShadow::setEnabled(bool enabled)
{
    setType(enabled ? QZGraphicShadowType::drop : QZGraphicShadowType::none);
}

void QZGraphicShadow::store(double Values::*field, void (QZGraphicShadow::*changed)(), double value, double inRange)
{
    // A value that is not finite is left unstored. One brought into range is undone too: what it replaces may have
    // been read from beyond the range.
    if (!std::isfinite(value))
        return;
    // `changed` is not emitted here but kept for restore(); the setters emit for themselves. If a
    // message held an offset of -3 and setOffset(5) replaces it, the step holds -3 and undo puts
    // that back.
    recordUndo(this, &QZGraphicShadow::restore, StoredNumber{field, changed, std::exchange(m_values.*field, inRange)});
}

void QZGraphicShadow::restore(const StoredNumber &stored)
{
    // Works on whichever field the step names and writes the number unclamped. The replaced number
    // is registered with the same field and signal, so restoring can be reversed.
    recordUndo(this, &QZGraphicShadow::restore,
               StoredNumber{stored.field, stored.changed, std::exchange(m_values.*stored.field, stored.value)});
    Q_EMIT(this->*stored.changed)();
}

void QZGraphicShadow::setAngle(double angle)
{
    // Exactly 360 skips the normalizing and is stored as 360, the upper end of the allowed range.
    store(&Values::angle, &QZGraphicShadow::angleChanged, angle, angle == 360 ? angle : normalizedDegrees(angle));
    Q_EMIT angleChanged();
}

void QZGraphicShadow::setOffset(double offset)
{
    store(&Values::offset, &QZGraphicShadow::offsetChanged, offset, std::max(offset, 0.0));
    Q_EMIT offsetChanged();
}

void QZGraphicShadow::setRadius(double radius)
{
    store(&Values::radius, &QZGraphicShadow::radiusChanged, radius, std::max(radius, 0.0));
    Q_EMIT radiusChanged();
}

void QZGraphicShadow::setColor(const QColor &color)
{
    // A colour has no range to be brought into, so the setter can serve as its own undo action.
    recordUndo(this, &QZGraphicShadow::setColor, std::exchange(m_values.color, color));
    Q_EMIT colorChanged();
}

void QZGraphicShadow::setOpacity(double opacity)
{
    store(&Values::opacity, &QZGraphicShadow::opacityChanged, opacity, std::clamp(opacity, 0.0, 1.0));
    Q_EMIT opacityChanged();
}

QSizeF QZGraphicShadow::offsetSize(double rotationOffset) const
{
    return enabled() ? offsetAtDegrees(flippedDegreeAngle(angle()) + rotationOffset, offset()) : QSizeF(0, 0);
}

/// offsetSize() on the canvas, where y grows downward.
QPointF QZGraphicShadow::displacement(double rotationOffset) const
{
    const QSizeF vector = offsetSize(rotationOffset);
    // Only the height changes sign: a vector 3 wide and 4 high, pointing up, becomes (3, -4).
    return {vector.width(), -vector.height()};
}

std::optional<QRectF> QZGraphicShadow::shadowBounds(const QRectF &rect, double shadowRotationOffset) const
{
    // A negative opacity, which a message may hold, counts as invisible just like zero, in line
    // with shade().
    if (!enabled() || !(opacity() > 0))
        return std::nullopt;
    // Moves the rectangle by the displacement, then grows it on each side by the blur radius
    // rounded up, but by at least 1: a radius of 2.3 adds 3, a radius of 0 adds 1.
    const QRectF covered =
        outset(rect.translated(displacement(shadowRotationOffset)), std::ceil(std::max(radius(), 1.0)));
    return isDrawable(covered) ? std::optional(covered) : std::nullopt;
}

void QZGraphicShadow::draw(DrawingContext &context) const
{
    if (!enabled() || !m_owner)
        return;
    // The layer is turned with the owner, so the owner's rotation is taken out of the direction
    // here. Without that, the shadow would turn along with the element.
    context.setShadow({displacement(-flippedDegreeAngle(m_owner->rotation())), radius(), shade()});
}

size_t QZGraphicShadow::drawingKey() const
{
    // The key is 0 where draw() sets no shadow, under the same condition as there.
    if (!enabled() || !m_owner)
        return 0;
    const QPointF shift = displacement(-flippedDegreeAngle(m_owner->rotation()));
    // Has to cover all that draw() passes to setShadow(): displacement, radius and shade. A new
    // input there belongs here too. The leading 1 is the seed of the hash.
    return qHashMulti(1, shift.x(), shift.y(), radius(), quint64(shade().rgba64()));
}

QColor QZGraphicShadow::shade() const
{
    QColor shade = color();
    // A colour alpha of 0.5 with an opacity of 0.5 gives 0.25. The limits are applied again
    // because a stored opacity may be out of range: 1.5 counts as 1, a negative one as 0.
    shade.setAlphaF(opacity() > 0 ? shade.alphaF() * float(std::min(opacity(), 1.0)) : 0);
    return shade;
}

} // namespace qz
