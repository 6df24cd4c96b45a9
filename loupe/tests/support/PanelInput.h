#pragma once

#include <QWidget>

#include <stdexcept>

class QComboBox;
class QLineEdit;

/// Finding a panel's controls as a user does, by their captions, and working them with real input.
namespace qz::test {

QString captionOf(const QWidget &control);

/// The control of that class whose accessible name or, for a button, text is `caption`. Throws if there is none.
template<typename Control>
Control *control(const QWidget &panel, const QString &caption)
{
    for (Control *candidate : panel.findChildren<Control *>()) {
        if (captionOf(*candidate) == caption)
            return candidate;
    }
    throw std::runtime_error("no control named " + caption.toStdString());
}

/// The captions of the controls that are on show, from the top, each once.
QStringList shownCaptions(const QWidget &panel);

/// Replaces the field's text by typing, and then presses `ending`, unless that is Qt::Key_unknown.
void typeInto(QLineEdit *field, const QString &text, Qt::Key ending = Qt::Key_Return);
/// Opens the pop-up and picks the entry.
void choose(QComboBox *popUp, const QString &title);
/// Presses at `from`, moves through the points and releases at the last. The points are in the coordinates that the
/// widget has at the press.
void drag(QWidget *widget, QPointF from, const QList<QPointF> &through, Qt::KeyboardModifiers modifiers = {});

} // namespace qz::test
