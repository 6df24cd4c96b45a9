/*
 * Wraps a gradient, passes on its end colours and angle, and paints them as a linear ramp. The
 * colour and angle setters register the old value for undo here, then change the gradient. Its
 * signals are relayed as this object's own, so a change made directly on the gradient is announced
 * too.
 */
#include <figura/element/ElementUndoNames.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <outside/sundry/Geometry.h>
#include <platform/UndoManager.h>
#include <platform/drawing/DrawingContext.h>

#include <cstdio>

namespace qz {

QZGraphicFillDataGradient::QZGraphicFillDataGradient(std::shared_ptr<QZGradient> gradient)
{
    setGradient(std::move(gradient));
}

std::shared_ptr<QZGraphicFillDataGradient> QZGraphicFillDataGradient::copy() const
{
    auto data = std::make_shared<QZGraphicFillDataGradient>();
    data->copyProperties(*this);
    return data;
}

void QZGraphicFillDataGradient::copyProperties(const QZGraphicFillDataGradient &from)
{
    setFill(from.fill());
    // A separate copy keeps later edits of one gradient out of the other; setGradient() records
    // nothing, so no undo needs disabling.
    setGradient(from.gradient()->copy());
}

void QZGraphicFillDataGradient::setGradient(std::shared_ptr<QZGradient> gradient)
{
    // Others may still hold the old gradient, whose changes must no longer be announced here.
    // There is none yet during construction.
    if (m_gradient)
        m_gradient->disconnect(this);
    // Null becomes a default gradient, as the other methods dereference this without checking.
    m_gradient = gradient ? std::move(gradient) : std::make_shared<QZGradient>();
    connect(m_gradient.get(), &QZGradient::firstColorChanged, this, &QZGraphicFillDataGradient::firstColorChanged);
    connect(m_gradient.get(), &QZGradient::lastColorChanged, this, &QZGraphicFillDataGradient::secondColorChanged);
    connect(m_gradient.get(), &QZGradient::angleChanged, this, &QZGraphicFillDataGradient::angleChanged);
    Q_EMIT firstColorChanged();
    Q_EMIT secondColorChanged();
    Q_EMIT angleChanged();
}

bool QZGraphicFillDataGradient::storesColor(const QColor &color) const
{
    // The gradient leaves an invalid colour unstored, and has nowhere to store one without stops.
    return color.isValid() && !m_gradient->stops().isEmpty();
}

void QZGraphicFillDataGradient::setFirstColor(const QColor &color)
{
    if (storesColor(color))
        recordUndo(this, &QZGraphicFillDataGradient::setFirstColor, firstColor(), undoNames::gradientColor);
    m_gradient->setFirstColor(color);
}

void QZGraphicFillDataGradient::setSecondColor(const QColor &color)
{
    if (storesColor(color))
        recordUndo(this, &QZGraphicFillDataGradient::setSecondColor, secondColor(), undoNames::gradientColor);
    m_gradient->setLastColor(color);
}

void QZGraphicFillDataGradient::setAngle(double angle)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(angle))
        return;
    recordUndo(this, &QZGraphicFillDataGradient::setAngle, this->angle(), undoNames::gradientAngle);
    m_gradient->setAngle(angle);
}

QLineF QZGraphicFillDataGradient::gradientPoints(const QRectF &rect, double gradientAngle)
{
    const QPointF direction = vectorAt(toRadians(gradientAngle), 1);
    // Half the rectangle's extent along the direction. For 200 by 100 at 45 degrees, that is
    // (141.4 + 70.7) / 2 = 106.1, or (75, 75) as a vector, so the ramp's ends are level with two
    // opposite corners.
    const QPointF half =
        direction * (std::abs(rect.width() * direction.x()) + std::abs(rect.height() * direction.y())) / 2;
    return {rect.center() - half, rect.center() + half};
}

void QZGraphicFillDataGradient::draw(DrawingContext &context, const QPainterPath &path, const QRectF &pathBounds) const
{
    if (m_gradient->stops().isEmpty()) {
        std::puts("no gradient to draw for element fill gradient!");
        return;
    }
    // A non-finite angle would spoil both end points, so it is drawn as 0.
    const QLineF ramp = gradientPoints(pathBounds, std::isfinite(angle()) ? flippedDegreeAngle(angle()) : 0);
    // QPainter keeps the colour table of a pair of stops by itself.
    QLinearGradient brush(ramp.p1(), ramp.p2());
    brush.setStops({{0, firstColor()}, {1, secondColor()}});
    context.fillPath(path, brush);
}

} // namespace qz
