/*
 * Creates the editor's controls in the member initializers and then arranges them in one column:
 * the two texts, the schedule panel and the action row. The controls start without a parent and
 * come under the view through the layouts, so one that is left out of them would have no owner.
 * Colours are set through palettes on single widgets, and texts and accessible names come from the
 * bundle. The editor connects the signals afterwards.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/ui/ActionPopUp.h>
#include <almanac/ui/OccurrenceDetailForm.h>
#include <outside/sundry/QZDatePicker.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/SegmentedControl.h>
#include <platform/controls/Theme.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qz {

namespace {

constexpr int headerFontSize = 20;
constexpr int spacingBelowHeader = 12;
// Counted from the left edge of the view. The grid and the action row each subtract the margins
// and spacing that already lie to their left, so that the controls of both sections start at 70.
constexpr int controlColumnX = 70;
constexpr int spacingAfterEndCheck = 2;

// Sunday comes first. The position is also the segment's index, which the editor uses to look up
// QZDaysOfWeek::eachDayArray, so the two orders must agree.
constexpr std::array weekdayKeys{"SUNDAY_LETTER",   "MONDAY_LETTER", "TUESDAY_LETTER", "WEDNESDAY_LETTER",
                                 "THURSDAY_LETTER", "FRIDAY_LETTER", "SATURDAY_LETTER"};

QString text(const char *key)
{
    return almanacBundle().text(key);
}

QFont headerFont()
{
    QFont font = systemFont();
    font.setPixelSize(headerFontSize);
    return font;
}

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    // Starts from an empty palette, so that only this role is overridden and the others still come
    // from the parent widget.
    QPalette palette;
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Returns the control with its own type, so that it can wrap a new expression in the member
// initializers.
template<typename Control>
Control *named(Control *control, const char *objectName, const char *labelKey)
{
    control->setObjectName(objectName);
    control->setAccessibleName(text(labelKey));
    return control;
}

Field *makeTextField(const char *objectName, const char *placeholderKey)
{
    auto *field = named(new Field, objectName, placeholderKey);
    field->setFrame(false);
    field->setPlaceholderText(text(placeholderKey));
    // With no frame and a clear base, the field looks like text written straight on the view until
    // it is edited.
    setColor(field, QPalette::Base, Qt::transparent);
    return field;
}

QZDatePicker *makeDatePicker(const char *objectName, const char *labelKey)
{
    auto *picker = named(new QZDatePicker, objectName, labelKey);
    picker->setFrame(false);
    QPalette palette;
    // This sets the colour for all states at once, so the one for the disabled state has to follow
    // it.
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, grey(1.0 / 3));
    picker->setPalette(palette);
    return picker;
}

QLabel *makeHeader(const char *key)
{
    QLabel *label = makeLabel(text(key), ControlSize::regular);
    label->setFont(headerFont());
    return label;
}

} // namespace

OccurrenceDetailForm::OccurrenceDetailForm(QWidget &view)
    : eventNameField(makeTextField("eventNameField", "QZ_EVENT_NAME"))
    , eventDescriptionField(makeTextField("eventDescriptionField", "QZ_DESCRIPTION"))
    , startEventDatePicker(makeDatePicker("startEventDatePicker", "QZ_STARTS"))
    , repeatControl(named(new SegmentedControl(SegmentedControl::Tracking::selectAny), "repeatControl", "QZ_REPEAT"))
    , enableEndDateCheck(named(new QCheckBox(text("QZ_ENDS_ON")), "enableEndDateCheck", "QZ_ENDS_ON"))
    , endEventDatePicker(makeDatePicker("endEventDatePicker", "QZ_ENDS_ON"))
    , startActionPopUp(named(new ActionPopUp, "startActionPopUp", "QZ_ACTION"))
    , testTriggerButton(named(new QPushButton(text("TEST")), "testTriggerButton", "TEST"))
{
    eventNameField->setFont(headerFont());
    for (QWidget *control : std::initializer_list<QWidget *>{repeatControl, enableEndDateCheck, testTriggerButton})
        control->setFont(systemFont(ControlSize::compact));

    // The segments must exist before the loop can label them, and the loop takes its bound from
    // this count.
    repeatControl->setSegmentCount(int(weekdayKeys.size()));
    for (int i = 0; i < repeatControl->segmentCount(); ++i) {
        repeatControl->setLabel(i, text(weekdayKeys[i]));
        // Qt numbers the days from Monday as 1 to Sunday as 7. Segment 0 therefore needs
        // Qt::Sunday, while segments 1 to 6 already are Monday to Saturday.
        repeatControl->setIcon(i, {}, view.locale().standaloneDayName(i == 0 ? Qt::Sunday : i));
    }

    // A press that took the focus would end an edit, whose alert would swallow the rest of the click.
    enableEndDateCheck->setFocusPolicy(Qt::TabFocus);
    startActionPopUp->setFocusPolicy(Qt::TabFocus);
    // Takes no focus even by Tab, so pressing it does not end an edit by itself; testTriggerAction
    // commits the edit before it runs the action.
    testTriggerButton->setFocusPolicy(Qt::NoFocus);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(defaultChildSpacing, 0, defaultChildSpacing, 0);
    texts->addWidget(eventNameField);
    texts->addWidget(eventDescriptionField);

    // Constructing the layout on the view installs it there, and whatever is added below becomes a
    // child of the view.
    auto *column = new QVBoxLayout(&view);
    column->setContentsMargins(0, defaultChildSpacing, 0, defaultChildSpacing);
    column->setSpacing(defaultSiblingSpacing);
    column->addLayout(texts);
    column->addWidget(makeSchedulePanel());
    column->addLayout(makeActionSection());
    // Takes up the spare height, which keeps the sections together at the top.
    column->addStretch();
}

QWidget *OccurrenceDetailForm::makeSchedulePanel() const
{
    auto *endRow = new QHBoxLayout;
    endRow->setSpacing(spacingAfterEndCheck);
    endRow->addWidget(enableEndDateCheck);
    endRow->addWidget(endEventDatePicker);
    endRow->addStretch();

    auto *grid = new QGridLayout;
    grid->setSpacing(defaultSiblingSpacing);
    // The panel's left margin, this column and the grid's spacing add up to controlColumnX,
    // provided that the labels fit in the column.
    grid->setColumnMinimumWidth(0, controlColumnX - defaultChildSpacing - defaultSiblingSpacing);
    grid->setColumnStretch(1, 1);
    grid->addWidget(makeLabel(text("QZ_STARTS")), 0, 0, Qt::AlignRight);
    grid->addWidget(startEventDatePicker, 0, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(text("QZ_REPEAT")), 1, 0, Qt::AlignRight);
    grid->addWidget(repeatControl, 1, 1, Qt::AlignLeft);
    // Column 0 stays empty in this row, as the check box carries its own label.
    grid->addLayout(endRow, 2, 1);

    auto *panel = new QWidget;
    // A plain child widget does not fill its background by default, so without this the Window
    // colour set next would not show.
    panel->setAutoFillBackground(true);
    setColor(panel, QPalette::Window, grey(1, 0.1));

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(defaultChildSpacing, defaultSiblingSpacing, defaultChildSpacing, defaultChildSpacing);
    column->setSpacing(spacingBelowHeader);
    column->addWidget(makeHeader("QZ_SCHEDULE"));
    column->addLayout(grid);
    return panel;
}

QLayout *OccurrenceDetailForm::makeActionSection() const
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(controlColumnX - defaultChildSpacing, 0, 0, 0);
    row->setSpacing(defaultSiblingSpacing);
    row->addWidget(startActionPopUp);
    row->addWidget(testTriggerButton);
    row->addStretch();

    auto *section = new QVBoxLayout;
    section->setContentsMargins(defaultChildSpacing, 0, defaultChildSpacing, 0);
    section->setSpacing(spacingBelowHeader);
    section->addWidget(makeHeader("QZ_ACTION"));
    section->addLayout(row);
    return section;
}

} // namespace qz
