/*
 * Drives a calendar window with simulated input and describes its rows as text for tests to
 * compare. Clicks and shortcuts call settle() before they return. Alerts are not shown: a
 * replacement runner answers them from a queue that the test fills beforehand.
 */
#include <almanac/tests/support/CalendarWindow.h>

#include <QApplication>
#include <QTest>

namespace qz::test {

CalendarWindow::CalendarWindow()
    : m_alerts(alertRunner(), [this](const Alert &alert, QWidget *) {
        for (const QString &text :
             alert.buttons + QStringList{alert.message, alert.informativeText, alert.suppressionText})
            EXPECT_FALSE(text.contains('_')) << "raw key " << text.toStdString();
        // An unannounced alert fails the test but still gets the last button as its answer, so the
        // code waiting for it can go on.
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected alert: " << alert.message.toStdString();
            return AlertResponse{int(alert.buttons.size()) - 1};
        }
        // The answer leaves the queue before the callback runs, so an alert raised inside the
        // callback gets the next one.
        const auto [response, meanwhile] = m_answers.takeFirst();
        if (meanwhile)
            meanwhile();
        return response;
    })
{}

CalendarWindow::~CalendarWindow()
{
    EXPECT_TRUE(m_answers.isEmpty()) << "an alert did not come";
}

void CalendarWindow::open(const QZEventList &events)
{
    // The old window has to go before the controller it was built on is replaced.
    window.reset();
    controller = std::make_shared<AlmanacController>(makeCalendar(events));
    controller->setDelegate(&host);
    window = std::make_unique<AlmanacWindowController>(controller);
    showAndActivate(*window);
}

QString CalendarWindow::row(int index) const
{
    const TableData &data = list()->tableData();
    const QString text = list()->model()->index(index, 0).data().toString();
    const auto occurrence = data.occurrenceAt(index);
    return occurrence ? text + ' ' + reading(occurrence->date) + (data.currentRow() == index ? "*" : "")
                      : '[' + text + ']';
}

QStringList CalendarWindow::allRows() const
{
    QStringList texts;
    for (int index = 0; index < list()->model()->rowCount(); ++index)
        texts.append(row(index));
    return texts;
}

QString CalendarWindow::rows(int first, int count) const
{
    return allRows().mid(first, count).join(", ");
}

QString CalendarWindow::selection() const
{
    // The editor must exist exactly when an occurrence is selected, and show that same one.
    EXPECT_EQ(editor() ? std::optional(editor()->occurrence()) : std::nullopt, list()->selectedOccurrence());
    return list()->selectedRow() ? row(*list()->selectedRow()) : QString();
}

int CalendarWindow::yOfRow(const QString &text) const
{
    const auto index = int(allRows().indexOf(text));
    EXPECT_GE(index, 0) << "no row " << text.toStdString();
    return list()->visualRect(list()->model()->index(index, 0)).top();
}

void CalendarWindow::clickRow(const QString &text, Qt::MouseButton button)
{
    // Scrolling comes first, because yOfRow measures in the viewport and changes with the scroll
    // position.
    list()->scrollRowToVisible(int(allRows().indexOf(text)));
    const QPoint position(40, yOfRow(text) + 10);
    QTest::mouseClick(list()->viewport(), button, {}, position);
    // QTest's click sends only the press and release, so the context menu event has to follow
    // separately.
    if (button == Qt::RightButton) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, list()->viewport()->mapToGlobal(position));
        QApplication::sendEvent(list()->viewport(), &event);
    }
    settle();
}

void CalendarWindow::click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, {6, widget->height() / 2});
    settle();
}

void CalendarWindow::press(const QKeySequence &keys)
{
    QTest::keySequence(window->windowHandle(), keys);
    settle();
}

void CalendarWindow::type(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void CalendarWindow::wheel(int notches)
{
    for (int i = 0; i < std::abs(notches); ++i) {
        // Qt counts 120 per notch and negative values scroll down, so positive notches move
        // towards the end of the list.
        QWheelEvent event({40, 40}, {}, {}, {0, notches < 0 ? 120 : -120}, {}, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list()->viewport(), &event);
    }
}

void CalendarWindow::answerNextAlert(int button, bool suppressed, std::function<void()> meanwhile)
{
    m_answers.append({{button, suppressed}, std::move(meanwhile)});
}

} // namespace qz::test
