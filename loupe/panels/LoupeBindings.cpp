#include <loupe/panels/LoupeBindings.h>
#include <platform/KeyPath.h>
#include <platform/controls/Field.h>
#include <platform/controls/Stepper.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

class Binding : public std::enable_shared_from_this<Binding>
{
public:
    using Show = std::function<void(const QVariant &)>;

    Binding(QWidget *control, const LoupeBindingTarget &target, Show show)
        : m_control(control)
        , m_root(target.keyPath ? target.root : nullptr)
        , m_keyPath(target.keyPath.value_or(QString()))
        , m_show(std::move(show))
        , m_modelChanges(observeKeyPath(m_root, m_keyPath, [this] { refresh(); }))
    {
        refresh();
    }

    void setEdits(Observation edits) { m_edits = std::move(edits); }

    void write(const QVariant &value)
    {
        // The host may answer a write by selecting another item, which ends this binding.
        const auto keepAlive = shared_from_this();
        if (m_root)
            setValueForKeyPath(m_root, m_keyPath, value);
        refresh();
    }

    void end()
    {
        m_edits.reset();
        m_modelChanges.reset();
        m_root = nullptr;
        if (auto *field = qobject_cast<Field *>(m_control))
            field->revert();
        refresh();
        m_control = nullptr;
    }

private:
    void refresh()
    {
        if (m_control)
            m_show(valueForKeyPath(m_root, m_keyPath));
    }

    QPointer<QWidget> m_control;
    QPointer<QObject> m_root;
    QString m_keyPath;
    Show m_show;
    Observation m_modelChanges;
    Observation m_edits;
};

/// `valueOf` turns the argument of the control's signal `edited` into the value to write.
template<typename Control, typename Sender, typename Argument, typename ValueOf>
Observation bindControl(Control *control, const LoupeBindingTarget &target, Binding::Show show,
                        void (Sender::*edited)(Argument), ValueOf valueOf)
{
    const auto binding = std::make_shared<Binding>(control, target, std::move(show));
    binding->setEdits(QObject::connect(control, edited, control, [binding = binding.get(), valueOf](Argument argument) {
        binding->write(valueOf(argument));
    }));
    return Observation(std::shared_ptr<void>(nullptr, [binding](void *) { binding->end(); }));
}

std::optional<double> numberIn(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

template<typename Control>
Observation bindNumber(Control *control, const LoupeBindingTarget &target, void (Control::*edited)(double),
                       QMetaType::Type writtenAs)
{
    return bindControl(
        control, target, [control](const QVariant &value) { control->setValue(numberIn(value)); }, edited,
        [writtenAs](double number) {
            QVariant value(number);
            value.convert(QMetaType(writtenAs));
            return value;
        });
}

} // namespace

Observation bindText(Field *field, const LoupeBindingTarget &target)
{
    return bindControl(
        field, target, [field](const QVariant &value) { field->setString(value.toString()); }, &Field::textCommitted,
        std::identity());
}

Observation bindValue(Field *field, const LoupeBindingTarget &target, QMetaType::Type writtenAs)
{
    return bindNumber(field, target, &Field::valueCommitted, writtenAs);
}

Observation bindValue(Stepper *stepper, const LoupeBindingTarget &target, QMetaType::Type writtenAs)
{
    return bindNumber(stepper, target, &Stepper::stepped, writtenAs);
}

Observation bindValue(QSlider *slider, const LoupeBindingTarget &target, double stepsPerUnit, double blankValue)
{
    const auto show = [=](const QVariant &value) {
        const double position = numberIn(value).value_or(blankValue) * stepsPerUnit;
        const QSignalBlocker blocker(slider);
        slider->setValue(qRound(std::clamp<double>(position, slider->minimum(), slider->maximum())));
    };
    return bindControl(slider, target, show, &QSlider::valueChanged,
                       [stepsPerUnit](int position) { return position / stepsPerUnit; });
}

Observation bindSelectedTag(QComboBox *popUp, const LoupeBindingTarget &target)
{
    const auto show = [popUp](const QVariant &value) {
        bool isTag = false;
        const int tag = value.toInt(&isTag);
        popUp->setCurrentIndex(isTag ? popUp->findData(tag) : -1);
    };
    return bindControl(popUp, target, show, &QComboBox::activated, [popUp](int row) { return popUp->itemData(row); });
}

Observation bindChecked(QAbstractButton *button, const LoupeBindingTarget &target)
{
    return bindControl(
        button, target, [button](const QVariant &value) { button->setChecked(value.toBool()); },
        &QAbstractButton::clicked, std::identity());
}

} // namespace qz
