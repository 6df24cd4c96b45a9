/*
 * Fades an element's edge by masking what has been painted with a blurred outline. The stored
 * strength becomes a radius in points that depends on the frame, and the type decides how far the
 * owner enlarges its outline so that there is paint under the whole fade. The owner therefore
 * paints with outlineGrowth() applied first and calls draw() afterwards, as the mask only affects
 * what the layer already holds. Both steps must use the same frame, or the growth and the mask no
 * longer match.
 */
#include <figura/effects/QZGraphicFeather.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qz {
namespace {

// The largest radius in points, reached at full strength once the shorter side is 400 or more.
constexpr double drawingRadiusLimit = 100;

} // namespace

wire::Graphics_Feather_TypeEnum protoData(QZGraphicFeatherType type)
{
    return wire::Graphics_Feather_TypeEnum(type);
}

QZGraphicFeatherType fromProtoData(wire::Graphics_Feather_TypeEnum type)
{
    // Checked before the cast, so an undeclared number raises an error instead of becoming a type
    // that no branch expects.
    if (!wire::Graphics_Feather_TypeEnum_IsValid(type))
        throw ProtobufSerializableError::unknownCase("featherType", type);
    return QZGraphicFeatherType(type);
}

std::shared_ptr<QZGraphicFeather> QZGraphicFeather::fromProtoData(const wire::Graphics_Feather &message)
{
    auto feather = std::make_shared<QZGraphicFeather>();
    feather->m_type = qz::fromProtoData(message.type());
    if (!std::isfinite(message.radius()))
        throw ProtobufSerializableError(message, QStringLiteral("radius"), message.radius());
    // Written to the field directly: setRadius() would clamp the number, and saving would then
    // change the document.
    feather->m_radius = message.radius();
    return feather;
}

wire::Graphics_Feather QZGraphicFeather::protoData() const
{
    wire::Graphics_Feather message;
    message.set_type(qz::protoData(type()));
    message.set_radius(m_radius);
    return message;
}

std::shared_ptr<QZGraphicFeather> QZGraphicFeather::copy() const
{
    auto feather = std::make_shared<QZGraphicFeather>();
    feather->setRadius(m_radius);
    feather->setType(type());
    return feather;
}

QStringList QZGraphicFeather::observablePropertyKeys()
{
    return {"radius", "type"};
}

UndoManager *QZGraphicFeather::undoManager() const
{
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZGraphicFeather::setRadius(double radius)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(radius))
        return;
    // std::exchange hands the old value to the undo step while the new one is stored. Undo goes
    // through restoreRadius(), not this setter, which would clamp: after 1.5 was read from a
    // message and replaced by 0.4, undo brings back 1.5.
    recordUndo(this, &QZGraphicFeather::restoreRadius, std::exchange(m_radius, std::clamp(radius, 0.0, 1.0)));
    Q_EMIT radiusChanged();
}

void QZGraphicFeather::restoreRadius(double radius)
{
    // Registers the value it replaces in turn, so that the restoring can itself be reversed.
    recordUndo(this, &QZGraphicFeather::restoreRadius, std::exchange(m_radius, radius));
    Q_EMIT radiusChanged();
}

void QZGraphicFeather::setType(QZGraphicFeatherType type)
{
    recordUndo(this, &QZGraphicFeather::setType, std::exchange(m_type, type));
    Q_EMIT typeChanged();
}

double QZGraphicFeather::drawingRadius(const QRectF &rect) const
{
    const double shorterSide = std::min(std::abs(rect.width()), std::abs(rect.height()));
    return m_radius * std::min(shorterSide / 4, drawingRadiusLimit);
}

bool QZGraphicFeather::fades(const QRectF &rect) const
{
    // A frame without width or height has a radius of 0 and so never fades, whatever the strength.
    return type() != QZGraphicFeatherType::none && drawingRadius(rect) > 0;
}

double QZGraphicFeather::outlineGrowth(const QRectF &rect) const
{
    if (!fades(rect) || type() == QZGraphicFeatherType::inside)
        return 0;
    // The fade reaches one radius to either side of its middle. With a radius of 10 the outline
    // grows by 0 for inside, 10 for center and 20 for outside.
    return drawingRadius(rect) * (type() == QZGraphicFeatherType::center ? 1 : 2);
}

void QZGraphicFeather::draw(DrawingContext &context, bool rotated, const QRectF &drawingBounds) const
{
    if (!m_owner || !fades(drawingBounds))
        return;
    // The middle of the fade lies one radius inside the edge that the owner has painted.
    const double blur = drawingRadius(drawingBounds);
    // With a radius of 10 the inset is 10 for inside, 0 for center and -10 for outside, where a
    // negative inset moves the outline outward. If the owner has no path, nothing is masked.
    if (const auto outline = m_owner->pathFor(drawingBounds, rotated, blur - outlineGrowth(drawingBounds)))
        context.mask(*outline, blur, {&m_masks, shapeKey(*outline)});
}

} // namespace qz
