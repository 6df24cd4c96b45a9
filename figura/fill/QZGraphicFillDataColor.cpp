/*
 * Holds one colour, converts it to and from its stored message, and paints an outline with it.
 * Changes go through setColor(), which records undo with the manager of the owning fill and then
 * emits colorChanged(), even for an equal colour.
 */
#include <figura/element/ElementUndoNames.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>

#include <utility>

namespace qz {

QZGraphicFillDataColor::QZGraphicFillDataColor(const QColor &color)
    : m_color(color)
{}

QColor QZGraphicFillDataColor::defaultColor()
{
    return QColor::fromRgbF(0.13f, 0.59f, 0.95f);
}

std::shared_ptr<QZGraphicFillDataColor> QZGraphicFillDataColor::fromProtoData(const wire::Graphics_Color &message)
{
    return std::make_shared<QZGraphicFillDataColor>(wire::fromProto(message));
}

wire::Graphics_Color QZGraphicFillDataColor::protoData() const
{
    return wire::toProto(m_color);
}

std::shared_ptr<QZGraphicFillDataColor> QZGraphicFillDataColor::copy() const
{
    auto data = std::make_shared<QZGraphicFillDataColor>();
    data->copyProperties(*this);
    return data;
}

void QZGraphicFillDataColor::copyProperties(const QZGraphicFillDataColor &from)
{
    // The fill comes first because undoManager() goes through it: the disabler has to act on the
    // manager that setColor() will record with.
    setFill(from.fill());
    const UndoDisabler disabler(undoManager());
    setColor(from.color());
}

void QZGraphicFillDataColor::setColor(const QColor &color)
{
    recordUndo(this, &QZGraphicFillDataColor::setColor, std::exchange(m_color, color), undoNames::fillColor);
    Q_EMIT colorChanged();
}

void QZGraphicFillDataColor::draw(DrawingContext &context, const QPainterPath &path,
                                  EaselElementDrawingHints hints) const
{
    // A mask needs only the shape, so a half-transparent colour still covers the outline fully
    // there.
    context.fillPath(path, hints.testFlag(EaselElementDrawingHint::forRenderMask) ? QColor(Qt::black) : m_color);
}

} // namespace qz
