#include <loupe/panels/LoupeForm.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace qz {

namespace {

constexpr int rowSpacing = 6;
constexpr int controlHeight = 20;
constexpr int narrowestControl = 30;
/// How far a caption may reach into the gap after it before the controls give way, and with that leave the column
/// that they share with the other panels.
constexpr int captionOverhang = 4;

template<typename Control>
Control *makePanelControl()
{
    auto *control = new Control;
    control->setFont(systemFont(ControlSize::compact));
    control->setFocusPolicy(Qt::TabFocus);
    ignoreWheelUnlessFocused(control);
    return control;
}

class PanelSlider : public QSlider
{
protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        // The press moved the knob; the window must not step the playhead on the release.
        event->setAccepted(event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    }
};

int textWidth(const QLabel &label)
{
    return label.fontMetrics().horizontalAdvance(label.text());
}

QHBoxLayout *makeRowLayout(QWidget *row, int spacing)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

LoupeForm::LoupeForm(QWidget *panel)
    : QVBoxLayout(panel)
{
    setContentsMargins(defaultSiblingSpacing, defaultChildSpacing, defaultSiblingSpacing, defaultChildSpacing);
    setSpacing(rowSpacing);
    setAlignment(Qt::AlignTop);
}

QWidget *LoupeForm::addRow(const QString &caption, QWidget *control, Qt::Alignment captionAlignment)
{
    QLabel *label = makeCaption(caption);
    label->setAlignment(Qt::AlignRight | captionAlignment);
    QWidget *row = mediaPropertyRowStack(label, control);
    addWidget(row);

    QWidgetList parts = control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    parts.append(control);
    for (QWidget *part : parts) {
        if (part->accessibleName().isEmpty())
            part->setAccessibleName(caption);
    }

    m_captions.append(label);
    m_captionWidth = std::max(m_captionWidth, textWidth(*label) - captionOverhang);
    for (QLabel *each : std::as_const(m_captions)) {
        const int overhang = std::max(0, textWidth(*each) - m_captionWidth);
        each->setFixedWidth(m_captionWidth + overhang);
        each->parentWidget()->layout()->setSpacing(defaultSiblingSpacing - overhang);
    }
    return row;
}

QWidget *mediaPropertyRowStack(QWidget *label, QWidget *control)
{
    auto *row = new QWidget;
    label->setFixedWidth(std::max(LoupeForm::labelWidth, label->sizeHint().width()));
    QHBoxLayout *layout = makeRowLayout(row, defaultSiblingSpacing);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    // Keeps a control of fixed width beside its label.
    layout->addStretch();
    return row;
}

QWidget *makeControlGroup(const QWidgetList &controls, int spacing)
{
    auto *group = new QWidget;
    QHBoxLayout *layout = makeRowLayout(group, spacing);
    for (QWidget *control : controls)
        layout->addWidget(control, control == controls.first() ? 1 : 0);
    return group;
}

QWidget *makeSteppedField(Field *field, Stepper *stepper)
{
    QObject::connect(stepper, &Stepper::aboutToStep, field, &Field::commit);
    return makeControlGroup({field, stepper}, 1);
}

QLabel *makeCaption(const QString &text)
{
    QLabel *label = makeLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

Field *makeField(std::shared_ptr<const Formatter> formatter, Qt::Alignment alignment)
{
    auto *field = new Field(std::move(formatter));
    field->setFont(systemFont(ControlSize::compact));
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setFixedHeight(controlHeight);
    field->setMinimumWidth(narrowestControl);
    return field;
}

Field *makeBorderlessField()
{
    auto *field = new Field;
    field->setFont(systemFont(ControlSize::compact));
    field->setFrame(false);
    field->setElideMode(Qt::ElideMiddle);
    field->setMinimumWidth(narrowestControl);
    QPalette colors;
    colors.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(colors);
    return field;
}

QComboBox *makePopUp()
{
    auto *popUp = makePanelControl<QComboBox>();
    popUp->setFixedHeight(controlHeight);
    // A long entry must not widen the panel.
    popUp->setMinimumWidth(narrowestControl);
    return popUp;
}

QPushButton *makeButton(const QString &title)
{
    auto *button = makePanelControl<QPushButton>();
    button->setText(withoutMnemonic(title));
    return button;
}

QCheckBox *makeCheckBox(const QString &title)
{
    auto *checkBox = makePanelControl<QCheckBox>();
    checkBox->setText(withoutMnemonic(title));
    return checkBox;
}

QSlider *makeSlider()
{
    auto *slider = makePanelControl<PanelSlider>();
    slider->setOrientation(Qt::Horizontal);
    return slider;
}

} // namespace qz
