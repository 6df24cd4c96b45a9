#pragma once

#include <QtGlobal>

class QCheckBox;
class QLayout;
class QPushButton;
class QWidget;

namespace qz {

class ActionPopUp;
class Field;
class QZDatePicker;
class SegmentedControl;

/// The controls of the occurrence editor and their arrangement, without behaviour. Each has its member's name as its
/// object name, and belongs to the view.
struct OccurrenceDetailForm
{
    explicit OccurrenceDetailForm(QWidget &view);

    Field *eventNameField;
    Field *eventDescriptionField;
    QZDatePicker *startEventDatePicker;
    SegmentedControl *repeatControl;
    QCheckBox *enableEndDateCheck;
    QZDatePicker *endEventDatePicker;
    ActionPopUp *startActionPopUp;
    QPushButton *testTriggerButton;

private:
    QWidget *makeSchedulePanel() const;
    QLayout *makeActionSection() const;
};

} // namespace qz
