/*
 * Lays out one row for each variable of the represented effect or transition: a label, an editor
 * that suits the variable's type, and a reset button. An edit goes from the control into the
 * variable, and the effect's changed signal brings it back through the row's refresh function,
 * which also picks up changes made elsewhere. When an edit is finished, didEndEditingValue is
 * posted with the effect. The rows are thrown away and built anew when the object or the label
 * width setting changes.
 */
#include <outside/flourish/FlourishControls.h>
#include <outside/flourish/QZEffectDetailViewController.h>
#include <outside/flourish/QZEffectTransitionCommon.h>
#include <outside/sundry/NumberFormatters.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Field.h>
#include <platform/controls/PlainText.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <bit>
#include <cmath>

namespace qz {
namespace {

constexpr int minimumLabelWidth = 92;

/// The controls of one variable. Their connections hold the variable, so that a late signal finds it alive.
struct Editor
{
    QWidget *widget;
    std::function<void()> refresh;
};

using EditEnded = std::function<void()>;

// Joins a slider and a field to one number. The slider works in whole steps from 0, which are
// scaled to the variable's range; the field takes the value itself.
template<typename Variable>
Editor numberEditor(const std::shared_ptr<Variable> &variable, const EditEnded &ended)
{
    using Number = decltype(variable->value());
    constexpr bool isWhole = std::is_integral_v<Number>;
    constexpr int sliderSteps = 1000;
    // As min is a double, the subtraction for the span is done in floating point, and a very wide
    // integer range does not overflow.
    const double min = variable->min();
    const double span = variable->max() - min;

    auto formatter = std::make_shared<QZCustomNumberFormatter>();
    formatter->allowsFloats = !isWhole;
    formatter->maximumFractionDigits = 3;
    // A single-precision limit is shown a little beyond itself.
    const double slack = isWhole ? 0 : 5e-4;
    // The slack is half a unit of the third decimal. A maximum of 0.6667 is shown as 0.667, which
    // would be out of range if typed back; with the slack the limit is 0.6672.
    formatter->minimum = min - slack;
    formatter->maximum = variable->max() + slack;

    auto *slider = new QSlider(Qt::Horizontal);
    // A small integer range gets one step for each value: 3 to 7 has a span of 4 and steps 0 to 4.
    // Wider integer ranges and all fractions share 1000 steps.
    slider->setRange(0, isWhole ? int(std::min<double>(span, sliderSteps)) : sliderSteps);
    // An empty or infinite span cannot be divided into steps, so only the field is left to work
    // with.
    slider->setEnabled(span > 0 && std::isfinite(span));
    slider->setPageStep(std::max(1, slider->maximum() / 10));
    slider->setAccessibleName(variable->name());
    ignoreWheelUnlessFocused(slider);
    auto *field = new Field(formatter);
    field->setFont(systemFont(ControlSize::compact));
    field->setAlignment(Qt::AlignRight);
    field->setWidthForText("-000.000");
    field->setAccessibleName(variable->name());

    auto *widget = new QWidget;
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins({});
    row->addWidget(slider, 1);
    row->addWidget(field);

    // For a range of 0 to 2, position 250 of 1000 gives 0.5. For integers 0 to 1500, position 1
    // gives 1.5, which is rounded to 2.
    QObject::connect(slider, &QSlider::valueChanged, widget, [=](int position) {
        const double value = min + span * position / slider->maximum();
        variable->setValue(Number(isWhole ? std::round(value) : value));
        // During a drag the value follows the slider but the edit is not over; sliderReleased ends
        // it. Steps by key or click on the groove without a held handle end at once.
        if (!slider->isSliderDown())
            ended();
    });
    QObject::connect(slider, &QSlider::sliderReleased, widget, ended);
    QObject::connect(field, &Field::valueCommitted, widget, [=](double value) {
        variable->setValue(Number(value));
        ended();
    });

    return {widget, [=] {
                // Keeps the slider's rounding out of the variable. In a range of 0 to 2, a typed
                // 0.1234 puts the slider at 62, and its valueChanged would write back 0.124.
                const QSignalBlocker blocker(slider);
                const double fraction = span > 0 ? (variable->value() - min) / span : 0;
                // An infinite range can make the fraction infinity divided by infinity, which is
                // NaN and is shown as 0. Values outside the range rest at the slider's ends.
                slider->setValue(qRound(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0) * slider->maximum()));
                field->setValue(variable->value());
            }};
}

Editor colorEditor(const std::shared_ptr<QZEffectColorVariable> &variable, const EditEnded &ended)
{
    auto *well = new QZSegmentedColorWell(QZColorWellSystemPickerStyle::withAlpha);
    QObject::connect(well, &QZSegmentedColorWell::colorPicked, well, [=](const QColor &color) {
        variable->setColor(color);
        ended();
    });
    return {well, [=] { well->setColor(variable->color()); }};
}

QString displayName(QZEffectDirectionVariableType direction)
{
    constexpr const char *keys[] = {"QZ_DIRECTION_TOP_LEFT",    "QZ_DIRECTION_TOP",    "QZ_DIRECTION_TOP_RIGHT",
                                    "QZ_DIRECTION_LEFT",        "QZ_DIRECTION_CENTER", "QZ_DIRECTION_RIGHT",
                                    "QZ_DIRECTION_BOTTOM_LEFT", "QZ_DIRECTION_BOTTOM", "QZ_DIRECTION_BOTTOM_RIGHT"};
    // The place of the lowest set bit is the index into the keys: 1 gives 0, the top left, and 16
    // gives 4, the center. A value of 0, or one beyond the ninth bit, is shown as its number.
    const unsigned cell = std::countr_zero(unsigned(direction));
    return cell < std::size(keys) ? flourishBundle().text(keys[cell]) : QString::number(int(direction));
}

Editor directionEditor(const std::shared_ptr<QZEffectDirectionVariable> &variable, const EditEnded &ended)
{
    auto *popUp = new QComboBox;
    popUp->setFont(systemFont(ControlSize::compact));
    popUp->setAccessibleName(variable->name());
    ignoreWheelUnlessFocused(popUp);
    for (const auto direction : variable->validDirections())
        popUp->addItem(displayName(direction));
    // activated comes from the user's choice and not from setCurrentIndex(), so refreshing does
    // not write to the variable.
    QObject::connect(popUp, &QComboBox::activated, popUp, [=](int index) {
        // The entries were added in the order of validDirections(), so that list must keep its
        // order while the pop-up exists.
        variable->setDirection(variable->validDirections().at(index));
        ended();
    });
    // A direction that is not in the list gives −1, which leaves the pop-up with nothing selected.
    return {popUp, [=] { popUp->setCurrentIndex(int(variable->validDirections().indexOf(variable->direction()))); }};
}

Editor editorFor(const std::shared_ptr<QZEffectVariable> &variable, const EditEnded &ended)
{
    // The casts are unchecked, so type() has to agree with the variable's real class. A new type
    // needs a case here, as running past the switch is undefined behaviour.
    switch (variable->type()) {
    case QZEffectVariableType::integer:
        return numberEditor(std::static_pointer_cast<QZEffectIntVariable>(variable), ended);
    case QZEffectVariableType::singlePrecision:
        return numberEditor(std::static_pointer_cast<QZEffectFloatVariable>(variable), ended);
    case QZEffectVariableType::doublePrecision:
        return numberEditor(std::static_pointer_cast<QZEffectDoubleVariable>(variable), ended);
    case QZEffectVariableType::color:
        return colorEditor(std::static_pointer_cast<QZEffectColorVariable>(variable), ended);
    case QZEffectVariableType::direction:
        return directionEditor(std::static_pointer_cast<QZEffectDirectionVariable>(variable), ended);
    }
    Q_UNREACHABLE();
}

void addRow(QGridLayout &grid, const std::shared_ptr<QZEffectVariable> &variable,
            const std::shared_ptr<QZEffectTransitionCommon> &effect)
{
    // Holds the effect, so it stays alive for as long as a control of this row can still end an
    // edit.
    const EditEnded ended = [effect] {
        NotificationCenter::instance().post(QZEffectDetailViewController::didEndEditingValue, effect);
    };
    const Editor editor = editorFor(variable, ended);

    QLabel *label = makeLabel(variable->name());
    label->setToolTip(shownAsPlainText(variable->variableDescription()));
    QToolButton *reset = makeFlourishButton("reset", "QZ_RESET_VARIABLE");
    QObject::connect(reset, &QToolButton::clicked, reset, [=] {
        variable->resetToDefault();
        ended();
    });

    const auto refresh = [=] {
        editor.refresh();
        reset->setEnabled(!variable->isDefault());
    };
    // The editor's widget is the context, so the connection ends when the row is deleted and
    // refresh does not touch dead controls. It runs on a change to any variable of the effect, not
    // just this one.
    QObject::connect(effect.get(), &QZEffectTransitionCommon::changed, editor.widget, refresh);
    refresh();

    // Each row adds exactly three widgets, so with nine in the grid the next row is 3. This has to
    // be worked out before the first addWidget().
    const int row = grid.count() / 3;
    const bool stretches = variable->type() != QZEffectVariableType::color;
    grid.addWidget(label, row, 0, Qt::AlignRight);
    grid.addWidget(editor.widget, row, 1, stretches ? Qt::Alignment() : Qt::AlignLeft);
    grid.addWidget(reset, row, 2);
}

} // namespace

QZEffectDetailViewController::QZEffectDetailViewController(QWidget *parent)
    : Controller(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

void QZEffectDetailViewController::setMinimumLabelWidthEnabled(bool enabled)
{
    m_minimumLabelWidthEnabled = enabled;
    rebuild();
}

void QZEffectDetailViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Setting the same object again keeps the existing controls, and with them the focus or a drag
    // in progress.
    if (object == representedObject())
        return;
    Controller::setRepresentedObject(std::move(object));
    rebuild();
}

void QZEffectDetailViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    rebuild();
}

void QZEffectDetailViewController::rebuild()
{
    // Until the view is loaded, the setters only store their values; viewDidLoad() then builds the
    // rows from them.
    if (!isViewLoaded())
        return;
    // The old rows are hidden at once but deleted later, because the call may come from a signal
    // of a control inside them, which must outlive its own handler.
    if (QWidget *previous = std::exchange(m_rows, new QWidget)) {
        previous->hide();
        previous->deleteLater();
    }

    auto *grid = new QGridLayout(m_rows);
    grid->setContentsMargins(defaultSiblingSpacing, defaultSiblingSpacing, defaultSiblingSpacing,
                             defaultSiblingSpacing);
    grid->setHorizontalSpacing(defaultSiblingSpacing);
    grid->setColumnMinimumWidth(0, m_minimumLabelWidthEnabled ? minimumLabelWidth : 0);
    grid->setColumnStretch(1, 1);
    if (const auto effect = represented<QZEffectTransitionCommon>()) {
        for (const auto &variable : effect->variables())
            addRow(*grid, variable, effect);
        if (effect->variables().empty()) {
            QLabel *notice = makeLabel(flourishBundle().text("QZ_NO_VARIABLES"));
            // Disabled only to look grey; the notice spans all three columns.
            notice->setEnabled(false);
            grid->addWidget(notice, 0, 0, 1, 3, Qt::AlignCenter);
        }
    }
    layout()->addWidget(m_rows);
}

} // namespace qz
