#include <showcase/MainWindow.h>

#include <QMenuBar>

namespace qz::showcase {

MainWindow::MainWindow()
{
    menuBar()->addMenu(tr("&File"))->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    resize(1280, 820);
}

QList<std::pair<QString, QWidget *>> MainWindow::showAllWindows()
{
    show();
    return {{"canvas", this}};
}

} // namespace qz::showcase
