#pragma once

#include <platform/Observation.h>

#include <QMetaType>

#include <optional>

class QAbstractButton;
class QComboBox;
class QSlider;

/// Two-way ties between a control and the value at a key path.
///
/// The control shows the value at once and after every change. Only what the user does is written, and the control
/// then shows what the model made of it. Where there is no root, no key path or no value of the right kind, the
/// control is blank. Dropping the returned token blanks it too, and discards text that has not been committed.
namespace qz {

class Field;
class Stepper;

struct LoupeBindingTarget
{
    QObject *root = nullptr;
    std::optional<QString> keyPath;
};

Observation bindText(Field *field, const LoupeBindingTarget &target);
/// The field needs a formatter.
Observation bindValue(Field *field, const LoupeBindingTarget &target, QMetaType::Type writtenAs = QMetaType::Double);
Observation bindValue(Stepper *stepper, const LoupeBindingTarget &target,
                      QMetaType::Type writtenAs = QMetaType::Double);
/// The slider's position is the value times `stepsPerUnit`; without a value it rests at `blankValue`. It emits
/// valueChanged() for the user's moves alone.
Observation bindValue(QSlider *slider, const LoupeBindingTarget &target, double stepsPerUnit, double blankValue = 0);
/// The entries carry their tag, an int, as their data. The value is an integer or an enumeration.
Observation bindSelectedTag(QComboBox *popUp, const LoupeBindingTarget &target);
Observation bindChecked(QAbstractButton *button, const LoupeBindingTarget &target);

} // namespace qz
