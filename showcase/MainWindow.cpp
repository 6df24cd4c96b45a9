#include <almanac/ui/AlmanacWindowController.h>
#include <showcase/CalendarHost.h>
#include <showcase/MainWindow.h>

#include <QMenuBar>
#include <QStatusBar>

namespace qz::showcase {

MainWindow::MainWindow()
    : m_calendar(new CalendarHost(this))
{
    menuBar()->addMenu(tr("&File"))->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    menuBar()
        ->addMenu(tr("&Window"))
        ->addAction(tr("&Calendar"), tr("Ctrl+Shift+K"), m_calendar, &CalendarHost::showWindow);
    connect(m_calendar, &CalendarHost::actionFired, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });
    resize(1280, 820);
}

QList<std::pair<QString, QWidget *>> MainWindow::showAllWindows()
{
    show();
    m_calendar->showWindow();
    return {{"canvas", this}, {"calendar", m_calendar->window()}};
}

} // namespace qz::showcase
