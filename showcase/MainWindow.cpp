/*
 * Puts the document, the canvas with its host, the tool bar, the status line and the menus
 * together in one window. Opening, saving and closing all pass through here: editing in progress
 * is finished first, so that it counts as a change and gets into the file, and unsaved changes are
 * asked about before they can be lost. Failures come back from the document as text and are shown
 * in an alert, while the bool results tell callers whether to go on.
 */
#include <almanac/ui/AlmanacWindowController.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>
#include <showcase/CanvasActions.h>
#include <showcase/CanvasStatus.h>
#include <showcase/CanvasToolBar.h>
#include <showcase/MainWindow.h>
#include <showcase/inspector/InspectorHost.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace qz::showcase {
namespace {

constexpr int messageMilliseconds = 6000;

} // namespace

// The canvas host keeps references to the slide and the canvas, so both members have to be
// constructed before it and destroyed after it, or, for the canvas, with the window.
MainWindow::MainWindow()
    : m_canvas(new EaselViewController(this))
    , m_canvasHost(m_document.slide(), *m_canvas)
{
    applyDarkTheme(this);
    m_canvas->setIsDarkAppearance(true);
    setCentralWidget(m_canvas);
    addToolBar(new CanvasToolBar(m_canvasHost, this));
    statusBar()->addWidget(new CanvasStatus(m_canvasHost), 1);
    addMenus();

    connect(&m_document, &Document::stateChanged, this, &MainWindow::updateTitle);
    connect(&m_document.calendar(), &CalendarHost::actionFired, this,
            [this](const QString &text) { statusBar()->showMessage(text, messageMilliseconds); });
    updateTitle();
    // On a screen with 1024 by 768 available, the window starts at that size instead of 1280 by
    // 820.
    resize(QSize(1280, 820).boundedTo(screen()->availableSize()));
    keepWindowOnScreen(*this);
    m_canvas->canvasView()->setFocus();
}

// Defaulted here, where InspectorHost is a complete type, as its deletion needs.
MainWindow::~MainWindow() = default;

// Creates the inspector on first use. The connection is made in the same branch, so a message is
// not shown once for every call.
InspectorHost &MainWindow::inspectorHost()
{
    if (!m_inspectorHost) {
        m_inspectorHost = std::make_unique<InspectorHost>();
        connect(m_inspectorHost.get(), &InspectorHost::reported, statusBar(),
                [bar = statusBar()](const QString &text) { bar->showMessage(text, messageMilliseconds); });
    }
    return *m_inspectorHost;
}

bool MainWindow::openFile(const QString &path)
{
    const std::optional<QString> failure = m_document.open(path);
    if (failure)
        runAlert({tr("“%1” could not be opened.").arg(QFileInfo(path).fileName()), *failure, {tr("OK")}}, this);
    return !failure;
}

bool MainWindow::saveFile(const QString &path)
{
    // Text still being typed, or a path still being drawn, has to reach the slide before it is
    // written.
    m_canvasHost.finishEditing();
    const std::optional<QString> failure = m_document.save(path);
    if (failure)
        runAlert({tr("“%1” could not be saved.").arg(QFileInfo(path).fileName()), *failure, {tr("OK")}}, this);
    return !failure;
}

QList<std::pair<QString, QWidget *>> MainWindow::showAllWindows()
{
    show();
    m_document.calendar().showWindow();
    // The inspector would shrink to fit the small screen that stands in where there is no display.
    inspectorHost().window().resize(1280, 600);
    inspectorHost().showWindow();
    inspectorHost().select(LoupeItemContentType::video);
    return {{"canvas", this}, {"calendar", m_document.calendar().window()}, {"inspector", &inspectorHost().window()}};
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A cancelled question or a save that fails leaves the event ignored and the window open.
    // Nothing below may run in that case, least of all closed().
    event->setAccepted(mayDiscardDocument());
    if (!event->isAccepted())
        return;
    // By itself the canvas remembers where scrolling left it, but not panning or a zoom from a menu.
    m_canvas->setLastUserScrollLocation(m_canvas->scrollView()->scrollOrigin());
    Q_EMIT closed();
}

void MainWindow::addMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, &MainWindow::open);
    file->addAction(tr("&Save"), QKeySequence::Save, this, &MainWindow::save);
    file->addAction(tr("Save &As…"), tr("Ctrl+Shift+S"), this, &MainWindow::saveAs);
    file->addSeparator();
    // Closes the window rather than the application, so that quitting goes through closeEvent and
    // its question.
    file->addAction(tr("&Quit"), tr("Ctrl+Q"), this, &QWidget::close);

    CanvasActions &actions = m_canvasHost.actions();
    actions.fillEditMenu(menuBar()->addMenu(tr("&Edit")));
    actions.fillElementMenu(menuBar()->addMenu(tr("E&lement")));
    actions.fillViewMenu(menuBar()->addMenu(tr("&View")));

    QMenu *window = menuBar()->addMenu(tr("&Window"));
    window->addAction(tr("&Calendar"), tr("Ctrl+Shift+K"), &m_document.calendar(), &CalendarHost::showWindow);
    // The lambdas put off inspectorHost() until an item is chosen; naming the object here would
    // create it along with the menus.
    window->addAction(tr("&Inspector"), tr("Ctrl+Shift+I"), this, [this] { inspectorHost().showWindow(); });
    window->addAction(tr("Audio &Outputs"), this, [this] { inspectorHost().outputsWindow().showWindow(); });
}

void MainWindow::updateTitle()
{
    // Qt shows the [*] as an asterisk while the window is marked as modified, and drops it
    // otherwise.
    setWindowTitle(tr("%1[*] - Showcase").arg(documentName()));
    setWindowModified(m_document.isModified());
}

QString MainWindow::documentName() const
{
    return m_document.path().isEmpty() ? tr("Untitled") : QFileInfo(m_document.path()).fileName();
}

// The question comes before the file dialog. Choosing Don't Save discards nothing yet: if the
// dialog is then cancelled, the document stays as it was, still modified.
void MainWindow::open()
{
    if (!mayDiscardDocument())
        return;
    if (const QString path = chooseFile(false); !path.isEmpty())
        openFile(path);
}

// False also when the user cancels the choice of a file, which mayDiscardDocument takes as a
// reason not to go on.
bool MainWindow::save()
{
    return m_document.path().isEmpty() ? saveAs() : saveFile(m_document.path());
}

bool MainWindow::saveAs()
{
    const QString path = chooseFile(true);
    return !path.isEmpty() && saveFile(path);
}

bool MainWindow::mayDiscardDocument()
{
    // The values are positions in the list of buttons below, so the two orders have to match.
    enum Button { Save, Discard, Cancel };

    // Before the check of isModified, because finishing an edit can itself modify the document.
    m_canvasHost.finishEditing();
    if (!m_document.isModified())
        return true;
    const Alert question{.message = tr("Do you want to save the changes to “%1”?").arg(documentName()),
                         .informativeText = tr("They will be lost if you don't."),
                         .buttons = {tr("Save"), tr("Don't Save"), tr("Cancel")},
                         .cancelButton = Cancel};
    const int answer = runAlert(question, this).button;
    // Save allows discarding only if the file was really written; a cancelled file dialog or a
    // failed write counts as Cancel.
    return answer == Discard || (answer == Save && save());
}

QString MainWindow::chooseFile(bool forSaving)
{
    QFileDialog dialog(this, forSaving ? tr("Save Document") : tr("Open Document"), m_document.path(),
                       tr("Showcase documents (*.%1)").arg(Document::suffix));
    // A name typed without a suffix gets this one: “talk” becomes “talk.qzshow”.
    dialog.setDefaultSuffix(Document::suffix);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    keepWindowOnScreen(dialog);
    // An empty string stands for a cancelled dialog, and the callers test for it.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace qz::showcase
