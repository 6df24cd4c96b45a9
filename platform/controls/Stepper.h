#pragma once

#include <platform/Export.h>

#include <QWidget>

#include <optional>

namespace qz {

/// A pair of arrows beside a field, which step a value by a click, while held, or by the Up and Down keys. It stops
/// at the ends of its range and does not wrap.
class PLATFORM_EXPORT Stepper : public QWidget
{
    Q_OBJECT

public:
    explicit Stepper(QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    /// Limits the steps alone: a value that is set outside the range is kept as it is.
    void setRange(double minimum, double maximum);

    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }

    std::optional<double> value() const { return m_value; }
    /// Never signals. From no value, the first step goes to the minimum.
    void setValue(std::optional<double> value) { m_value = value; }

Q_SIGNALS:
    /// The user is about to step: the moment to commit what is being typed in the field.
    void aboutToStep();
    /// The user changed the value.
    void stepped(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int direction);

    double m_minimum = 0;
    double m_maximum = 100;
    double m_increment = 1;
    std::optional<double> m_value;
};

} // namespace qz
