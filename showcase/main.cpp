#include <showcase/MainWindow.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {

bool saveScreenshots(qz::showcase::MainWindow &window, const QDir &folder)
{
    const auto windows = window.showAllWindows();

    // Gives the media time to load.
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(1), &loop, &QEventLoop::quit);
    loop.exec();

    folder.mkpath(".");
    for (const auto &[name, widget] : windows) {
        const QString path = folder.filePath(name + ".png");
        if (!widget->grab().save(path)) {
            qCritical("Cannot write %s", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName("qzframeworks");
    QApplication::setOrganizationDomain("qzframeworks.org");
    QApplication::setApplicationName("Showcase");

    QCommandLineParser parser;
    parser.setApplicationDescription("A small host for the QZ libraries.");
    parser.addHelpOption();
    const QCommandLineOption screenshot("screenshot", "Save a picture of each window in <folder> and quit.", "folder");
    parser.addOption(screenshot);
    parser.process(application);

    qz::showcase::MainWindow window;
    if (parser.isSet(screenshot))
        return saveScreenshots(window, parser.value(screenshot)) ? EXIT_SUCCESS : EXIT_FAILURE;
    window.show();
    return QApplication::exec();
}
