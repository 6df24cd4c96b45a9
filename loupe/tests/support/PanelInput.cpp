/*
 * Simulates a user typing, choosing and dragging in a panel, and reads the captions by which tests
 * find controls. Input goes through Qt's event system, so the controls react as they would to a
 * person.
 */
#include <loupe/tests/support/PanelInput.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace qz::test {

QString captionOf(const QWidget &control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    return button && !button->text().isEmpty() ? button->text() : control.accessibleName();
}

QStringList shownCaptions(const QWidget &panel)
{
    QStringList captions;
    for (const QWidget *widget : panel.findChildren<QWidget *>()) {
        // isVisibleTo() also accepts widgets of a panel that is not itself on screen, and the
        // window check leaves out those in pop-ups.
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(&panel) && widget->window() == panel.window())
            captions.append(captionOf(*widget));
    }
    captions.removeAll(QString());
    captions.removeDuplicates();
    return captions;
}

void typeInto(QLineEdit *field, const QString &text, Qt::Key ending)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // Key_unknown leaves the edit open, with the field still focused and its text uncommitted.
    if (ending != Qt::Key_unknown)
        QTest::keyClick(field, ending);
}

void choose(QComboBox *popUp, const QString &title)
{
    const int row = popUp->findText(title);
    if (row < 0)
        throw std::runtime_error("no entry named " + title.toStdString());
    popUp->showPopup();
    QAbstractItemView *list = popUp->view();
    const QModelIndex entry = popUp->model()->index(row, 0);
    // A long list may have the row out of sight, and visualRect() gives a spot that can be clicked
    // only after scrolling.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    popUp->hidePopup();
    settle();
}

void drag(QWidget *widget, QPointF from, const QList<QPointF> &through, Qt::KeyboardModifiers modifiers)
{
    // The widget may move as it is dragged, as a divider does, so points are fixed to where it
    // started. If it moves 10 to the right, a point at 30 arrives at 20 in its own coordinates.
    const QPointF origin = widget->mapToGlobal(QPointF());
    const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, widget->mapFromGlobal(origin + point), origin + point, button, held, modifiers);
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPointF &point : through)
        send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), Qt::LeftButton, Qt::NoButton);
}

} // namespace qz::test
