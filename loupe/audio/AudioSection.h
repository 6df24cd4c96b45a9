#pragma once

#include <QString>

#include <memory>

class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

/// What the parts of the Audio tab have in common.
namespace qz {

class Controller;
class Field;
class Formatter;
class LoupeItem;

/// The item that `controller` represents, unless it is of a kind that never has sound.
std::shared_ptr<LoupeItem> itemWithSound(const Controller &controller);

/// Lays `section` out as `heading` over a framed box. Returns the layout inside the box, which has no margins.
QVBoxLayout *layOutSection(QWidget *section, QWidget *heading, Qt::Alignment headingAlignment);

QPushButton *makeSmallButton(const QString &title);
/// Has a tick mark at either end and in the middle.
QSlider *makeLevelSlider(double minimum, double maximum, double stepsPerUnit, const QString &accessibleName);
/// The borderless number beside such a slider, wide enough for `widestValue`.
Field *makeLevelField(const std::shared_ptr<const Formatter> &formatter, double widestValue,
                      const QString &accessibleName);

} // namespace qz
