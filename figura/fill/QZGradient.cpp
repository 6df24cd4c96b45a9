/*
 * Turns colour stops into a QLinearGradient for painting and carries a colour ramp to and from its
 * wire message. Both createGradient() overloads end in the one that takes colours and locations,
 * which sorts the stops and keeps them apart. A QZGradient holds its stops by shared pointer, so a
 * colour set through one holder shows in the others, and copy() is what ends the sharing. Stops
 * stay in list order until they are painted.
 */
#include <figura/fill/QZGradient.h>
#include <figura/media/MessageCases.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>

#include <algorithm>
#include <cmath>

namespace qz {

wire::Graphics_Gradient_TypeEnum protoData(QZGradientType type)
{
    switch (type) {
    case QZGradientType::angle:
        return wire::Graphics_Gradient::TYPE_ANGLE;
    case QZGradientType::radial:
        return wire::Graphics_Gradient::TYPE_RADIAL;
    case QZGradientType::linear:
        // Linear shares the fallback below. Without a default label the compiler can warn when a
        // new type is not handled here.
        break;
    }
    return wire::Graphics_Gradient::TYPE_LINEAR;
}

QZGradientType fromProtoData(wire::Graphics_Gradient_TypeEnum type)
{
    // The inverse is found by trying protoData() on the known types, so the mapping is written
    // down once. A new type must be added to this list too, or its stored form is refused.
    for (const QZGradientType known : {QZGradientType::linear, QZGradientType::angle, QZGradientType::radial}) {
        if (protoData(known) == type)
            return known;
    }
    throw ProtobufSerializableError::unknownCase("gradientType", type);
}

std::optional<QLinearGradient> createGradient(const QList<QColor> &colors, const QList<double> &locations)
{
    if (colors.isEmpty())
        return std::nullopt;
    // Building new stops leaves the caller's untouched and clamps the locations to the range from
    // 0 to 1, which stops read from a message may exceed.
    QZGradientStopList stops = QZGradientStop::create(colors, locations);
    // Stable, so that stops at one position keep their list order and a hard edge does not swap
    // its two colours.
    std::ranges::stable_sort(stops, {}, &QZGradientStop::position);
    QLinearGradient gradient;
    // Two stops at one position are a hard edge, but QGradient would keep only the later: move them a hair apart.
    constexpr double hair = 1e-9;
    double lowest = 0;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        // Leaves one hair of room below 1 for each stop still to come. Stops at 0.5, 1 and 1 are
        // set at 0.5, 1 - 1e-9 and 1, whereas two stops at 0 become 0 and 1e-9.
        const double highest = 1 - hair * double(stops.size() - 1 - i);
        const double position = std::min(std::max(stops[i]->position, lowest), highest);
        gradient.setColorAt(position, stops[i]->color);
        lowest = position + hair;
    }
    return gradient;
}

std::optional<QLinearGradient> createGradient(const QZGradientStopList &stops)
{
    QList<QColor> colors;
    QList<double> locations;
    for (const auto &stop : stops) {
        colors.append(stop->color);
        locations.append(stop->position);
    }
    // The two lists are equally long, so the positions are used as given. The blend points are
    // dropped here.
    return createGradient(colors, locations);
}

QZGradient::QZGradient()
    : QZGradient(QZGradientStopList{std::make_shared<QZGradientStop>(), std::make_shared<QZGradientStop>()})
{}

QZGradient::QZGradient(QZGradientStopList stops, double angle, double length, QZGradientType type)
    : m_stops(std::move(stops))
    , m_type(type)
    , m_angle(angle)
    , m_length(length)
{}

QZGradient::QZGradient(const QColor &start, const QColor &end)
    : QZGradient(QList<QColor>{start, end})
{}

QZGradient::QZGradient(const QList<QColor> &colors)
    : QZGradient(QZGradientStop::create(colors))
{}

std::shared_ptr<QZGradient> QZGradient::fromProtoData(const wire::Graphics_Gradient &message)
{
    const QZGradientType type = qz::fromProtoData(message.type());
    QZGradientStopList stops;
    stops.reserve(message.stops_size());
    for (const auto &stop : message.stops())
        stops.append(QZGradientStop::fromProtoData(stop));
    return std::make_shared<QZGradient>(std::move(stops), readFinite(message, "angle", message.angle()),
                                        readFinite(message, "length", message.length()), type);
}

wire::Graphics_Gradient QZGradient::protoData() const
{
    wire::Graphics_Gradient message;
    message.set_type(qz::protoData(m_type));
    message.set_angle(m_angle);
    message.set_length(m_length);
    for (const auto &stop : m_stops)
        *message.add_stops() = stop->protoData();
    return message;
}

std::shared_ptr<QZGradient> QZGradient::copy() const
{
    QZGradientStopList stops;
    // Duplicates the stop objects, not just the list: setFirstColor() writes through the pointer
    // and would otherwise recolour the original too.
    for (const auto &stop : m_stops)
        stops.append(std::make_shared<QZGradientStop>(*stop));
    return std::make_shared<QZGradient>(std::move(stops), m_angle, m_length, m_type);
}

QStringList QZGradient::observableKeys()
{
    return {"stops", "angle", "firstColor", "lastColor"};
}

void QZGradient::setStops(const QZGradientStopList &stops)
{
    // The list is new but its stops remain shared with the caller. The end colours are derived
    // from the stops, hence the three signals.
    m_stops = stops;
    Q_EMIT stopsChanged();
    Q_EMIT firstColorChanged();
    Q_EMIT lastColorChanged();
}

void QZGradient::setAngle(double angle)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(angle))
        return;
    m_angle = angle;
    Q_EMIT angleChanged();
}

void QZGradient::setLength(double length)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(length))
        return;
    m_length = length;
    Q_EMIT lengthChanged();
}

// First in the list, which need not be the stop with the lowest position.
QColor QZGradient::firstColor() const
{
    return m_stops.isEmpty() ? QColor() : m_stops.first()->color;
}

void QZGradient::setFirstColor(const QColor &color)
{
    // An invalid colour or an empty list stores nothing, but the signal below is still sent.
    if (color.isValid() && !m_stops.isEmpty())
        m_stops.constFirst()->color = color;
    Q_EMIT firstColorChanged();
}

QColor QZGradient::lastColor() const
{
    return m_stops.isEmpty() ? QColor() : m_stops.last()->color;
}

void QZGradient::setLastColor(const QColor &color)
{
    if (color.isValid() && !m_stops.isEmpty())
        m_stops.constLast()->color = color;
    Q_EMIT lastColorChanged();
}

} // namespace qz
