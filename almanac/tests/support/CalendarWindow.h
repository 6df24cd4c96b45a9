#pragma once

#include <almanac/tests/support/Events.h>
#include <almanac/ui/AlmanacTableView.h>
#include <almanac/ui/AlmanacViewController.h>
#include <almanac/ui/AlmanacWindowController.h>
#include <almanac/ui/AlmanacWindowInternals.h>
#include <platform/controls/Dialogs.h>

namespace qz::test {

/// A calendar window to drive with the mouse and the keyboard. The time is Monday 2024-03-04, 08:00.
class CalendarWindow : public testing::Test
{
protected:
    enum Answer { onlyThis = 0, ok = 0, all = 1, cancel = 2, notOk = 1 };

    CalendarWindow();
    ~CalendarWindow() override;

    void open(const QZEventList &events);

    const QZEventList &events() const { return controller->calendar()->events(); }
    AlmanacTableView *list() const { return window->findChild<AlmanacTableView *>(); }
    AlmanacViewController *calendar() const { return AlmanacWindowInternals::calendarViewController(*window); }
    QZOccurrenceDetailViewController *editor() const { return calendar()->detailViewController(); }

    template<typename Control = QWidget>
    Control *control(const char *name) const
    {
        settle();
        return window->findChild<Control *>(name);
    }

    /// A row as "Name 03-04 09:00", or a header as "[Past]". The tinted row is marked with a star.
    QString row(int index) const;
    QString rows(int first, int count) const;
    QStringList allRows() const;
    /// The selected row. Also checks that the editor is there for it, and only then.
    QString selection() const;
    int yOfRow(const QString &text) const;

    void clickRow(const QString &text, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget *widget);
    void click(const char *name) { click(control(name)); }
    void press(const QKeySequence &keys);
    void type(const QString &text);
    void wheel(int notches);

    /// Every alert must have been announced here, and every one announced must come.
    void answerNextAlert(int button, bool suppressed = false, std::function<void()> meanwhile = {});

    ManualClock clock;
    RecordingHost host;
    std::shared_ptr<AlmanacController> controller;
    std::unique_ptr<AlmanacWindowController> window;

private:
    QList<std::pair<AlertResponse, std::function<void()>>> m_answers;
    Replacement<AlertResponse(const Alert &, QWidget *)> m_alerts;
};

} // namespace qz::test
