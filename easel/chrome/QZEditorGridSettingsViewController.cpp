/*
 * Lays out the grid options as a form and keeps it in step with the canvas. bind() connects both
 * directions: the controls' signals call the canvas's setters, and the canvas's change signals
 * lead to showOptions(), which refills every control. Until then edits reach no canvas. Spacing is
 * held in canvas points throughout; the unit label and ratio alter only how it is displayed and
 * how far a step goes.
 */
#include <easel/EaselBundle.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/UnitRatio.h>
#include <easel/chrome/QZEditorGridSettingsViewController.h>
#include <easel/drawing/QZGrid.h>
#include <outside/sundry/NumberFormatters.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/Stepper.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace qz {
namespace {

// In canvas points whatever the unit: at 72 points per unit the field's upper limit is about
// 138.89 units.
constexpr double maximumSpacing = 10'000;
constexpr double maximumSubdivisions = 10;

constexpr int edgeMargin = 20;
constexpr int rowSpacing = 14;

// Takes the limits from the stepper, so that typing and stepping allow the same range, and shows
// the lower one as the placeholder. The formatter comes by value, so the caller's own copy stays
// without limits.
void setLimitedFormatter(Field *field, const Stepper *stepper, QZCustomNumberFormatter formatter)
{
    formatter.minimum = stepper->minimum();
    formatter.maximum = stepper->maximum();
    field->setPlaceholderText(formatter.text(stepper->minimum()));
    field->setFormatter(std::make_shared<QZCustomNumberFormatter>(formatter));
}

} // namespace

QZEditorGridSettingsViewController::QZEditorGridSettingsViewController(EaselViewController &canvas)
    : m_canvas(canvas)
    , m_showGridCheckbox(new QCheckBox(easelBundle().text("QZ_ENABLE")))
    , m_gridColorWell(new QZSegmentedColorWell(QZColorWellSystemPickerStyle::withAlpha))
    , m_spacing(makeNumberRow(QZGrid::minimumSpacing, maximumSpacing))
    , m_subdivisions(makeNumberRow(1, maximumSubdivisions))
{
    setFont(systemFont());
    m_gridColorWell->setColor(Qt::blue);

    auto *form = new QGridLayout(this);
    form->setContentsMargins(edgeMargin, edgeMargin, edgeMargin, edgeMargin);
    form->setHorizontalSpacing(defaultSiblingSpacing);
    form->setVerticalSpacing(rowSpacing);
    int row = 0;
    const auto addRow = [&](const char *key, QWidget *control, Stepper *stepper = nullptr) {
        QLabel *label = makeLabel(easelBundle().text(key), ControlSize::regular);
        label->setBuddy(control);
        form->addWidget(label, row, 0, Qt::AlignRight);
        // A control without a stepper spans columns 1 and 2; otherwise the stepper takes column 2.
        form->addWidget(control, row, 1, 1, stepper ? 1 : 2, Qt::AlignLeft);
        if (stepper) {
            stepper->setAccessibleName(label->text());
            form->addWidget(stepper, row, 2);
        }
        ++row;
    };
    addRow("QZ_GRID", m_showGridCheckbox);
    addRow("QZ_COLOR", m_gridColorWell);
    addRow("QZ_SPACING", m_spacing.field, m_spacing.stepper);
    addRow("QZ_SUBDIVISIONS", m_subdivisions.field, m_subdivisions.stepper);

    QZCustomNumberFormatter wholeNumbers;
    wholeNumbers.allowsFloats = false;
    setLimitedFormatter(m_subdivisions.field, m_subdivisions.stepper, wholeNumbers);
    setupMajorGridFormatter();

    // A move only travels up through children that track the mouse themselves.
    setMouseTracking(true);
    // Has to come after the rows are added, because the layout is what makes their widgets
    // children of this one.
    for (QWidget *child : findChildren<QWidget *>())
        child->setMouseTracking(true);
}

QZEditorGridSettingsViewController::NumberRow QZEditorGridSettingsViewController::makeNumberRow(double minimum,
                                                                                                double maximum)
{
    const NumberRow row{new Field, new Stepper};
    row.stepper->setRange(minimum, maximum);
    // Typed text is committed before the step. While bound, a typed 30 travels through the canvas
    // and showOptions() to the stepper, which then steps from 30 and not from the older value.
    connect(row.stepper, &Stepper::aboutToStep, row.field, &Field::commit);
    return row;
}

void QZEditorGridSettingsViewController::bind()
{
    using Canvas = EaselViewController;

    // Without this a second bind() would connect everything twice.
    unbind();
    const auto link = [this](auto... arguments) { m_bindings.emplace_back(connect(arguments...)); };
    // Field and stepper deliver a double, while the canvas counts whole divisions.
    const auto setDivisions = [this](double divisions) { m_canvas.setMinorGridDivisions(std::llround(divisions)); };
    // clicked comes only from the user, unlike toggled, so the setChecked() in showOptions() does
    // not write back to the canvas.
    link(m_showGridCheckbox, &QCheckBox::clicked, &m_canvas, &Canvas::setIsGridShowing);
    link(m_gridColorWell, &QZSegmentedColorWell::colorPicked, &m_canvas, &Canvas::setGridColor);
    link(m_spacing.field, &Field::valueCommitted, &m_canvas, &Canvas::setMajorGridSpacing);
    link(m_spacing.stepper, &Stepper::stepped, &m_canvas, &Canvas::setMajorGridSpacing);
    link(m_subdivisions.field, &Field::valueCommitted, this, setDivisions);
    link(m_subdivisions.stepper, &Stepper::stepped, this, setDivisions);
    for (const auto changed : {&Canvas::isGridShowingChanged, &Canvas::gridColorChanged,
                               &Canvas::majorGridSpacingChanged, &Canvas::minorGridDivisionsChanged})
        link(&m_canvas, changed, this, &QZEditorGridSettingsViewController::showOptions);
    // The signals report only later changes, so the present options are filled in here.
    showOptions();
}

void QZEditorGridSettingsViewController::unbind()
{
    m_bindings.clear();
}

void QZEditorGridSettingsViewController::showOptions()
{
    m_showGridCheckbox->setChecked(m_canvas.isGridShowing());
    m_gridColorWell->setColor(m_canvas.gridColor());
    for (const auto &[row, value] : {std::pair(m_spacing, m_canvas.majorGridSpacing()),
                                     std::pair(m_subdivisions, double(m_canvas.minorGridDivisions()))}) {
        row.field->setValue(value);
        row.stepper->setValue(value);
    }
}

void QZEditorGridSettingsViewController::setUnitLabel(const std::optional<QString> &label)
{
    m_unitLabel = label;
    setupMajorGridFormatter();
}

// Has no visible effect until a unit label is set, since points are shown with a ratio of 1.
void QZEditorGridSettingsViewController::setUnitRatio(std::optional<double> ratio)
{
    m_unitRatio = ratio;
    setupMajorGridFormatter();
}

void QZEditorGridSettingsViewController::setupMajorGridFormatter()
{
    QZCustomNumberFormatter formatter = QZPointNumberFormatter();
    double ratio = 1;
    if (m_unitLabel) {
        const QString label = m_unitLabel->trimmed();
        ratio = usableUnitRatio(m_unitRatio.value_or(1));
        // A label such as " cm" is passed on as "cm", with true for the second argument because
        // trimming removed something; "cm" gives false.
        formatter = QZCustomNumberFormatter(label, label != *m_unitLabel, ratio);
        formatter.maximumFractionDigits = 2;
    }
    // The stepper works in canvas points, so a ratio of 72 makes one step 72 points, which is one
    // unit.
    m_spacing.stepper->setIncrement(ratio);
    setLimitedFormatter(m_spacing.field, m_spacing.stepper, formatter);
    // The sample is scaled to points first: at a ratio of 72, 63999.36 points read as 888.88
    // units. Both fields get the same width, so their steppers line up.
    for (Field *field : {m_spacing.field, m_subdivisions.field})
        field->setWidthForText(formatter.text(888.88 * ratio));
}

void QZEditorGridSettingsViewController::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Keeps the canvas's ruler echo following the pointer while it is over this form. The position
    // is global, as this widget's own coordinates mean nothing to the canvas.
    m_canvas.setRulerEchoCursorLocation(event->globalPosition());
}

// The commits reach the canvas only while the form is bound, so unbind() must not come before
// hiding if a pending edit is to count.
void QZEditorGridSettingsViewController::hideEvent(QHideEvent *)
{
    // A popup that closes takes the focus along without ending the edit.
    m_spacing.field->commit();
    m_subdivisions.field->commit();
}

} // namespace qz
