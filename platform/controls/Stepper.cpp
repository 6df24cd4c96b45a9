/*
 * Turns presses on two arrow buttons, and the Up and Down keys, into steps of a value. step()
 * first emits aboutToStep(), so that a directly connected listener can still change the value
 * through setValue(), and only then reads it. The result is clamped to the range, and stepped()
 * follows only if there was no value before or it moved in the arrow's direction.
 */
#include <platform/controls/Stepper.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace qz {
namespace {

constexpr QSize arrowButtonSize{13, 10};
constexpr double cornerRadius = 3;

class ArrowButton : public QAbstractButton
{
public:
    /// `direction` is 1 for up and −1 for down.
    explicit ArrowButton(int direction)
        : m_direction(direction)
    {
        setFixedSize(arrowButtonSize);
        // The stepper itself takes the focus and handles the keys; the arrows show its focus in
        // their outline.
        setFocusPolicy(Qt::NoFocus);
        // While the button is held, pressed() is emitted again and again, and each time makes one
        // step.
        setAutoRepeat(true);
        setAccessibleName(direction > 0 ? QStringLiteral("+") : QStringLiteral("−"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);

        // Each button paints its half of one rounded plate.
        const QRectF plate = QRectF(parentWidget()->rect().translated(-pos())).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(palette().color(parentWidget()->hasFocus() ? QPalette::Highlight : QPalette::Dark));
        painter.setBrush(palette().color(isDown() ? QPalette::Highlight : QPalette::Button));
        // The stepper is 20 high, so for the lower button the plate runs from about −10 to 10 and
        // its upper half is clipped away.
        painter.drawRoundedRect(plate, cornerRadius, cornerRadius);

        // Up puts the tip 1 above the centre with the arms ending 2.5 below the tip; down mirrors
        // this, as m_direction flips both offsets.
        const QPointF tip = QRectF(rect()).center() - QPointF(0, m_direction);
        const QPointF arm(2.5, 2.5 * m_direction);
        const QPointF chevron[] = {tip + QPointF(-arm.x(), arm.y()), tip, tip + arm};
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(chevron, std::size(chevron));
    }

private:
    int m_direction;
};

} // namespace

Stepper::Stepper(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(arrowButtonSize.width(), 2 * arrowButtonSize.height());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    for (const int direction : {1, -1}) {
        auto *button = new ArrowButton(direction);
        column->addWidget(button);
        connect(button, &QAbstractButton::pressed, this, [this, direction] { step(direction); });
    }
}

void Stepper::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // std::clamp() needs ordered bounds, so a maximum below the minimum is raised to it.
    m_maximum = std::max(minimum, maximum);
}

void Stepper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        step(event->key() == Qt::Key_Up ? 1 : -1);
    else
        QWidget::keyPressEvent(event);
}

void Stepper::step(int direction)
{
    Q_EMIT aboutToStep();
    // In a range from 0 to 100, a value of 120 with an increment of 1 is clamped to 100 by either
    // arrow. For up, −20 · 1 is negative and nothing happens; for down, −20 · −1 is positive and
    // 100 is taken. At 100, up gives 0 and emits no stepped().
    const double next = m_value ? std::clamp(*m_value + direction * m_increment, m_minimum, m_maximum) : m_minimum;
    // From outside the range, an arrow never moves the value the other way.
    if (m_value && (next - *m_value) * direction <= 0)
        return;
    m_value = next;
    Q_EMIT stepped(next);
}

} // namespace qz
