/*
 * Starts the showcase in one of two ways. Normally it shows the main window, opens a given
 * document and runs until that window closes. With the screenshot option it opens the document
 * without alerts, saves each window as a PNG and returns a result for scripts, without entering
 * the application's main loop.
 */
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
    // The local loop keeps events running during the wait; a plain sleep would hold up loading and
    // painting.
    QTimer::singleShot(std::chrono::seconds(1), &loop, &QEventLoop::quit);
    loop.exec();

    // Creates the folder itself, with its parents, as save() does not make folders.
    folder.mkpath(".");
    for (const auto &[name, widget] : windows) {
        const QString path = folder.filePath(name + ".png");
        // Stops at the first picture that cannot be written; those already saved remain.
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
    parser.addPositionalArgument("file", "The document to open, in place of the sample.", "[file]");
    // Ends the program itself after printing help or on an unknown option.
    parser.process(application);

    qz::showcase::MainWindow window;
    // Empty when no file was given, since value() falls back to a default string.
    const QString file = parser.positionalArguments().value(0);
    if (parser.isSet(screenshot)) {
        // Nobody is there to dismiss an alert.
        if (const auto failure = file.isEmpty() ? std::nullopt : window.document().open(file)) {
            qCritical("Cannot open %s: %s", qPrintable(file), qPrintable(*failure));
            return EXIT_FAILURE;
        }
        return saveScreenshots(window, parser.value(screenshot)) ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    // The other windows go with the document's.
    QObject::connect(&window, &qz::showcase::MainWindow::closed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    if (!file.isEmpty())
        window.openFile(file);
    return QApplication::exec();
}
