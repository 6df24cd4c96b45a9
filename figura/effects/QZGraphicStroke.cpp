/*
 * Holds the type, width and colour of a line, converts them to and from their message, and strokes
 * a path that the caller supplies. Each setter stores the new value, registers itself with the old
 * one as a named undo step, and then emits its signal. Since no setter alters a finite value, undo
 * can run through the setters themselves and needs no separate restore method.
 */
#include <figura/effects/QZGraphicStroke.h>
#include <figura/element/ElementUndoNames.h>
#include <figura/media/MessageCases.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>

#include <cmath>
#include <utility>

namespace qz {

wire::Graphics_Stroke_TypeEnum protoData(QZGraphicStrokeType type)
{
    // Relies on both enums using the same numbers, so a type added to one must be added to the
    // other with an equal value.
    return wire::Graphics_Stroke_TypeEnum(type);
}

QZGraphicStrokeType fromProtoData(wire::Graphics_Stroke_TypeEnum type)
{
    if (!wire::Graphics_Stroke_TypeEnum_IsValid(type))
        throw ProtobufSerializableError::unknownCase("strokeType", type);
    return QZGraphicStrokeType(type);
}

// Takes the values as given: no check, no undo step and no signal.
QZGraphicStroke::QZGraphicStroke(QZGraphicStrokeType type, double width, const QColor &color,
                                 QZGraphicStrokeParent *owner)
    : m_owner(owner)
    , m_type(type)
    , m_width(width)
    , m_color(color)
{}

std::shared_ptr<QZGraphicStroke> QZGraphicStroke::fromProtoData(const wire::Graphics_Stroke &message)
{
    // Converted before the width is read, so an unknown type is the first error to surface.
    const QZGraphicStrokeType type = qz::fromProtoData(message.type());
    return std::make_shared<QZGraphicStroke>(type, readFinite(message, "width", message.width()),
                                             wire::fromProto(message.color()));
}

wire::Graphics_Stroke QZGraphicStroke::protoData() const
{
    wire::Graphics_Stroke message;
    // Qualified because the member protoData() hides the free function of that name.
    message.set_type(qz::protoData(m_type));
    message.set_width(m_width);
    *message.mutable_color() = wire::toProto(m_color);
    return message;
}

std::shared_ptr<QZGraphicStroke> QZGraphicStroke::copy() const
{
    // The copy keeps the owner, so later changes to it go to the same undo manager as those of the
    // original.
    return std::make_shared<QZGraphicStroke>(m_type, m_width, m_color, owner());
}

UndoManager *QZGraphicStroke::undoManager() const
{
    // Looked up through the owner on each call, so a stroke without an owner has no undo manager.
    return m_owner ? m_owner->undoManager() : nullptr;
}

void QZGraphicStroke::setType(QZGraphicStrokeType type)
{
    // The exchange happens while the arguments are evaluated, so the field already holds the new
    // type when the step is recorded.
    recordUndo(this, &QZGraphicStroke::setType, std::exchange(m_type, type), undoNames::strokeType);
    Q_EMIT typeChanged();
}

void QZGraphicStroke::setEnabled(bool enabled)
{
    // Turning the stroke on always gives a solid line; the type it had before it was turned off is
    // not remembered.
    setType(enabled ? QZGraphicStrokeType::solid : QZGraphicStrokeType::none);
}

void QZGraphicStroke::setWidth(double width)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(width))
        return;
    recordUndo(this, &QZGraphicStroke::setWidth, std::exchange(m_width, width), undoNames::strokeWidth);
    Q_EMIT widthChanged();
}

void QZGraphicStroke::setColor(const QColor &color)
{
    recordUndo(this, &QZGraphicStroke::setColor, std::exchange(m_color, color), undoNames::strokeColor);
    Q_EMIT colorChanged();
}

void QZGraphicStroke::draw(DrawingContext &context, const QPainterPath &path) const
{
    // Needs no owner, unlike the shadow and the feather, since the caller passes the finished
    // path.
    if (enabled())
        context.strokePath(path, m_color, m_width);
}

} // namespace qz
