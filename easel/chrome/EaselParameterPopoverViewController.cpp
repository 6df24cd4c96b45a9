/*
 * Builds a row of controls for each parameter and passes the user's changes to the delegate.
 * Slider and field end in the same closure, which tells the delegate first and then writes the
 * value to both controls. Whether a slider's change counts as finished hangs on its held state,
 * which ParameterSlider keeps for the whole gesture. The delegate may replace the rows during such
 * a call, so old rows are cut off at once but deleted later.
 */
#include <easel/chrome/EaselParameterPopoverViewController.h>
#include <outside/sundry/NumberFormatters.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

namespace qz {
namespace {

constexpr int minimumSliderWidth = 100;

/// Counts as held from any press to its release, also beside the knob, so that the whole gesture is one change.
class ParameterSlider : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Set before the base class acts, as a press beside the knob may move the value at once,
        // and that change must already count as unfinished.
        if (event->button() != Qt::RightButton)
            setSliderDown(true);
        QSlider::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QSlider::mouseReleaseEvent(event);
        // Emits sliderReleased only if the base class has not let go already, so the final report
        // comes once.
        if (!event->buttons())
            setSliderDown(false);
    }
};

} // namespace

EaselParameterPopoverViewController::EaselParameterPopoverViewController(QWidget *parent)
    : QWidget(parent)
{
    setFont(systemFont());
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins({});
    stack->setSpacing(0);
}

void EaselParameterPopoverViewController::setParameters(const QList<EaselElementParameter> &parameters)
{
    m_parameters = parameters;
    // One of the old controls may be in the middle of its own signal.
    for (QWidget *row : std::exchange(m_rows, {})) {
        // Hiding a row may take the focus from its field, which must no longer report a parameter
        // that has been replaced.
        for (QObject *control : row->children())
            control->disconnect(this);
        layout()->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    for (const EaselElementParameter &parameter : parameters) {
        QWidget *row = m_rows.emplace_back(makeRow(parameter));
        layout()->addWidget(row);
        row->show();
    }
}

QWidget *EaselParameterPopoverViewController::makeRow(const EaselElementParameter &parameter)
{
    auto *slider = new ParameterSlider(Qt::Horizontal);
    slider->setRange(parameter.minValue, parameter.maxValue);
    slider->setPageStep(1);
    slider->setValue(parameter.value);
    slider->setMinimumWidth(minimumSliderWidth);
    slider->setAccessibleName(parameter.displayName);
    ignoreWheelUnlessFocused(slider);
    // Dragging it leaves the keyboard with the canvas.
    slider->setFocusPolicy(Qt::TabFocus);

    auto formatter = std::make_shared<QZCustomNumberFormatter>();
    formatter->allowsFloats = false;
    // Read back from the slider, which raises a maximum that is below the minimum, so that both
    // controls share one range.
    formatter->minimum = slider->minimum();
    formatter->maximum = slider->maximum();
    auto *field = new Field(formatter);
    field->setFont(font());
    field->setValue(slider->value());
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    // Room for the longer of the two limits, counted in characters: of "-5" and "100" it is "100".
    field->setWidthForText(
        std::ranges::max(formatter->text(slider->minimum()), formatter->text(slider->maximum()), {}, &QString::size));
    field->setAccessibleName(parameter.displayName);

    const auto report = [this, parameter, slider, field](int value, bool isFinished) {
        if (!m_delegate)
            return;
        m_delegate->parameterChanged(parameter, value, isFinished);
        // Otherwise a typed 7 would move the slider from 3, emit valueChanged and be reported
        // twice.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
        field->setValue(value);
    };
    // Keys move a slider that is not held, so each of their steps is finished at once.
    connect(slider, &QSlider::valueChanged, this, [=](int value) { report(value, !slider->isSliderDown()); });
    connect(slider, &QSlider::sliderReleased, this, [=] { report(slider->value(), true); });
    connect(field, &Field::valueCommitted, this, [=](double value) { report(int(value), true); });
    connect(field, &Field::editingEnded, this, [this](Field::Ending ending) {
        if (ending != Field::Ending::focusLost)
            Q_EMIT typingEnded();
    });

    constexpr int spacing = defaultSiblingSpacing;
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(spacing, spacing, spacing, spacing);
    line->setSpacing(spacing);
    line->addWidget(makeLabel(parameter.displayName, ControlSize::regular), 1);
    line->addWidget(slider);
    line->addWidget(field);
    return row;
}

} // namespace qz
