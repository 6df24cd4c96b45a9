#pragma once

#include <figura/Export.h>
#include <figura/fill/QZGradientStop.h>

#include <QLinearGradient>
#include <QObject>

#include <optional>

namespace qz {

enum class QZGradientType { linear, angle, radial };

FIGURA_EXPORT wire::Graphics_Gradient_TypeEnum protoData(QZGradientType type);
/// Throws ProtobufSerializableError for "gradientType".
FIGURA_EXPORT QZGradientType fromProtoData(wire::Graphics_Gradient_TypeEnum type);

/// A gradient for QPainter whose start and final stop the caller still has to place; nothing without colours.
/// The colours are spaced evenly unless there are as many `locations`.
FIGURA_EXPORT std::optional<QLinearGradient> createGradient(const QList<QColor> &colors,
                                                            const QList<double> &locations = {});
FIGURA_EXPORT std::optional<QLinearGradient> createGradient(const QZGradientStopList &stops);

/// A colour ramp. It registers no undo: undoable edits go through QZGraphicFillDataGradient.
class FIGURA_EXPORT QZGradient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qz::QZGradientStopList stops READ stops WRITE setStops NOTIFY stopsChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY firstColorChanged)
    Q_PROPERTY(QColor lastColor READ lastColor WRITE setLastColor NOTIFY lastColorChanged)

public:
    /// Two stops of the default colour, both at position 0.
    QZGradient();
    explicit QZGradient(QZGradientStopList stops, double angle = 0, double length = 1,
                        QZGradientType type = QZGradientType::linear);
    QZGradient(const QColor &start, const QColor &end);
    explicit QZGradient(const QList<QColor> &colors);

    static std::shared_ptr<QZGradient> fromProtoData(const wire::Graphics_Gradient &message);
    wire::Graphics_Gradient protoData() const;
    /// With stops of its own.
    std::shared_ptr<QZGradient> copy() const;

    static QStringList observableKeys();

    const QZGradientStopList &stops() const { return m_stops; }
    void setStops(const QZGradientStopList &stops);
    /// `index` must be that of a stop.
    const std::shared_ptr<QZGradientStop> &stopAtIndex(qsizetype index) const { return m_stops.at(index); }
    const std::shared_ptr<QZGradientStop> &operator[](qsizetype index) const { return stopAtIndex(index); }

    QZGradientType type() const { return m_type; }
    void setType(QZGradientType type) { m_type = type; }

    /// Degrees counter-clockwise; at 0 the ramp runs from left to right.
    double angle() const { return m_angle; }
    void setAngle(double angle);

    double length() const { return m_length; }
    void setLength(double length);

    /// The colours of the end stops; invalid when there are no stops. Setting an invalid colour changes nothing.
    QColor firstColor() const;
    void setFirstColor(const QColor &color);
    QColor lastColor() const;
    void setLastColor(const QColor &color);

    std::optional<QLinearGradient> gradientValue() const { return createGradient(m_stops); }

Q_SIGNALS:
    void stopsChanged();
    void angleChanged();
    void lengthChanged();
    void firstColorChanged();
    void lastColorChanged();

private:
    QZGradientStopList m_stops;
    QZGradientType m_type;
    double m_angle;
    double m_length;
};

} // namespace qz
