#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace qz {

class Field;
class Formatter;
class Stepper;

/// The layout of every property panel: rows of a right-aligned caption and a control, in two columns.
class LoupeForm : public QVBoxLayout
{
public:
    /// The captions' column is this wide, unless one of them needs more.
    static constexpr int labelWidth = 100;

    explicit LoupeForm(QWidget *panel);

    /// Returns the row, which takes no room while it is hidden. The caption may be empty; it also becomes the
    /// accessible name of a control that has none. For a tall control, pass Qt::AlignTop.
    QWidget *addRow(const QString &caption, QWidget *control, Qt::Alignment captionAlignment = Qt::AlignVCenter);
    /// The caption of the row added last; null before the first.
    QLabel *lastCaption() const { return m_captions.isEmpty() ? nullptr : m_captions.last(); }

private:
    QList<QLabel *> m_captions;
    int m_captionWidth = labelWidth;
};

/// A row of its own, whose label ends LoupeForm::labelWidth from the leading edge if its text fits.
QWidget *mediaPropertyRowStack(QWidget *label, QWidget *control);

/// Several controls as one, side by side; the first takes the spare width.
QWidget *makeControlGroup(const QWidgetList &controls, int spacing);
/// The field with the stepper at its end. Stepping first commits what was typed.
QWidget *makeSteppedField(Field *field, Stepper *stepper);

// Small controls for a panel. A click on a pop-up, check box or slider leaves the keyboard focus where it is, so the
// arrow keys go on stepping the playhead, and the wheel scrolls the panel unless the control has the focus.
QLabel *makeCaption(const QString &text);
Field *makeField(std::shared_ptr<const Formatter> formatter = {}, Qt::Alignment alignment = Qt::AlignRight);
/// Looks like a label until it is clicked, and shortens a long text in the middle.
Field *makeBorderlessField();
QComboBox *makePopUp();
QPushButton *makeButton(const QString &title);
QCheckBox *makeCheckBox(const QString &title);
QSlider *makeSlider();

} // namespace qz
