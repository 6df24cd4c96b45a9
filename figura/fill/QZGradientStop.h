#pragma once

#include <figura/Export.h>
#include <outside/wireform/Forward.h>

#include <QColor>
#include <QList>

#include <memory>

namespace qz {

class QZGradientStop;
using QZGradientStopList = QList<std::shared_ptr<QZGradientStop>>;

/// One colour of a gradient. Only the constructor clamps the two numbers to the range from 0 to 1.
class FIGURA_EXPORT QZGradientStop
{
public:
    explicit QZGradientStop(const QColor &color = defaultColor(), double position = 0, double blendPoint = 0.5);

    /// A stop for each colour, spaced evenly unless there are as many `locations` as colours.
    static QZGradientStopList create(const QList<QColor> &colors, const QList<double> &locations = {});
    static QColor defaultColor();

    static std::shared_ptr<QZGradientStop> fromProtoData(const wire::Graphics_Gradient_ColorStop &message);
    wire::Graphics_Gradient_ColorStop protoData() const;

    QColor color;
    double position;   ///< From 0 at the gradient's start to 1 at its end.
    double blendPoint; ///< Kept for the host; no drawing uses it.
};

} // namespace qz
