/*
 * Makes gradient stops from colours or from a wire message and writes them back. The constructor
 * clamps its numbers, whereas fromProtoData() assigns them after construction and asks only that
 * they be finite, so a stored position of 1.5 stays 1.5.
 */
#include <figura/fill/QZGradientStop.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/media/MessageCases.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/graphics.pb.h>

#include <algorithm>

namespace qz {
namespace {

/// Not a number becomes 0.
double unitClamped(double value)
{
    // Not a number fails this comparison; std::min alone would hand it back.
    return value > 0 ? std::min(value, 1.0) : 0;
}

} // namespace

QZGradientStop::QZGradientStop(const QColor &color, double position, double blendPoint)
    : color(color)
    , position(unitClamped(position))
    , blendPoint(unitClamped(blendPoint))
{}

QZGradientStopList QZGradientStop::create(const QList<QColor> &colors, const QList<double> &locations)
{
    // At least 1, so that a single colour gets 0 / 1 and not 0 / 0. Three colours have two gaps
    // and land at 0, 0.5 and 1.
    const qsizetype gaps = std::max<qsizetype>(colors.size() - 1, 1);
    QZGradientStopList stops;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Locations of a different count are ignored as a whole.
        const double location = locations.size() == colors.size() ? locations[i] : double(i) / double(gaps);
        stops.append(std::make_shared<QZGradientStop>(colors[i], location));
    }
    return stops;
}

QColor QZGradientStop::defaultColor()
{
    return QZGraphicFillDataColor::defaultColor();
}

std::shared_ptr<QZGradientStop> QZGradientStop::fromProtoData(const wire::Graphics_Gradient_ColorStop &message)
{
    auto stop = std::make_shared<QZGradientStop>(wire::fromProto(message.color()));
    stop->position = readFinite(message, "position", message.position());
    stop->blendPoint = readFinite(message, "blendPoint", message.blend_point());
    return stop;
}

wire::Graphics_Gradient_ColorStop QZGradientStop::protoData() const
{
    wire::Graphics_Gradient_ColorStop message;
    *message.mutable_color() = wire::toProto(color);
    message.set_position(position);
    message.set_blend_point(blendPoint);
    return message;
}

} // namespace qz
