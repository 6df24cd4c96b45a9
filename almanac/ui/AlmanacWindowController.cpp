/*
 * Owns the window's contents and its undo manager, and keeps the window's geometry in the
 * settings. The constructor lends the undo manager to the controller and its calendar. loadView
 * builds the contents and fixes the window to their size, and viewDidLoad then restores the saved
 * frame. Hiding and closing both commit the open edit before the base class acts on them.
 */
#include <almanac/scheduler/AlmanacController.h>
#include <almanac/ui/AlmanacViewController.h>
#include <almanac/ui/AlmanacWindowController.h>
#include <platform/UndoManager.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QBoxLayout>
#include <QSettings>
#include <QShortcut>

namespace qz {

namespace {

constexpr const char *frameAutosaveName = "AlmanacWindow";

} // namespace

AlmanacWindowController::AlmanacWindowController(std::shared_ptr<AlmanacController> controller, QWidget *parent)
    : Controller(parent)
    , m_controller(std::move(controller))
    , m_undoManager(std::make_unique<UndoManager>())
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Qt quits when the last window with this attribute closes; this one does not count among
    // them.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_controller->setUndoManager(m_undoManager.get());
    m_controller->calendar()->setUndoManager(m_undoManager.get());
}

AlmanacWindowController::~AlmanacWindowController()
{
    // Covers a window that is destroyed while still on screen.
    if (isVisible())
        saveFrame();
}

AlmanacViewController *AlmanacWindowController::calendarViewController()
{
    if (!m_viewController)
        m_viewController = std::make_unique<AlmanacViewController>(m_controller, this);
    return m_viewController.get();
}

void AlmanacWindowController::loadView()
{
    applyDarkTheme(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(calendarViewController());
    // The contents must be built before their size is read, because the next line fixes the window
    // to it.
    m_viewController->ensureLoaded();
    setFixedSize(m_viewController->size());

    new QShortcut(QKeySequence::Undo, this, m_undoManager.get(), &UndoManager::undo);
    new QShortcut(QKeySequence::Redo, this, m_undoManager.get(), &UndoManager::redo);
}

void AlmanacWindowController::viewDidLoad()
{
    if (!restoreWindowFrame(*this, QSettings().value(frameAutosaveName).toByteArray()))
        keepWindowOnScreen(*this);
}

void AlmanacWindowController::viewWillDisappear()
{
    saveFrame();
}

void AlmanacWindowController::saveFrame() const
{
    QSettings().setValue(frameAutosaveName, saveGeometry());
}

void AlmanacWindowController::setVisible(bool visible)
{
    // Tests the member rather than calling calendarViewController(), which would build the
    // contents just to hide them.
    if (!visible && m_viewController)
        m_viewController->commitEditing();
    Controller::setVisible(visible);
}

void AlmanacWindowController::closeEvent(QCloseEvent *event)
{
    if (m_viewController)
        m_viewController->commitEditing();
    Controller::closeEvent(event);
}

} // namespace qz
