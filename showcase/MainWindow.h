#pragma once

#include <QMainWindow>

namespace qz::showcase {

class CalendarHost;

/// The document window, from which the other windows are opened.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();

    /// Shows every window of the application and returns each with a name for its picture.
    QList<std::pair<QString, QWidget *>> showAllWindows();

private:
    CalendarHost *m_calendar;
};

} // namespace qz::showcase
