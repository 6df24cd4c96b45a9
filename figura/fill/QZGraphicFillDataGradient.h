#pragma once

#include <figura/fill/QZGradient.h>
#include <figura/fill/QZGraphicFillData.h>

#include <QLineF>

class QPainterPath;

namespace qz {

class DrawingContext;

/// The data of a gradient fill. Whatever its gradient's type and inner stops, it draws a linear ramp between the two
/// end colours.
class FIGURA_EXPORT QZGraphicFillDataGradient : public QObject, public QZGraphicFillData
{
    Q_OBJECT
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY firstColorChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY secondColorChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)

public:
    explicit QZGraphicFillDataGradient(std::shared_ptr<QZGradient> gradient = std::make_shared<QZGradient>());

    /// The copy has a gradient of its own, and refers to the same fill until another takes it. Neither call registers
    /// undo.
    std::shared_ptr<QZGraphicFillDataGradient> copy() const;
    void copyProperties(const QZGraphicFillDataGradient &from);

    /// Never null. Replacing it, or changing it directly, registers no undo.
    const std::shared_ptr<QZGradient> &gradient() const { return m_gradient; }
    void setGradient(std::shared_ptr<QZGradient> gradient);

    /// The gradient's end colours and angle, with undo. What the gradient leaves unstored registers nothing: a value
    /// that is not finite, an invalid colour, or a colour where the gradient has no stops.
    QColor firstColor() const { return m_gradient->firstColor(); }
    void setFirstColor(const QColor &color);
    QColor secondColor() const { return m_gradient->lastColor(); }
    void setSecondColor(const QColor &color);
    double angle() const { return m_gradient->angle(); }
    void setAngle(double angle);

    /// The line through the centre of `rect` along which a ramp just covers it. `gradientAngle` turns clockwise.
    static QLineF gradientPoints(const QRectF &rect, double gradientAngle);

    void draw(DrawingContext &context, const QPainterPath &path, const QRectF &pathBounds) const;

Q_SIGNALS:
    void firstColorChanged();
    void secondColorChanged();
    void angleChanged();

private:
    bool storesColor(const QColor &color) const;

    std::shared_ptr<QZGradient> m_gradient;
};

} // namespace qz
