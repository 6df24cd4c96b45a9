/*
 * Wraps the inspector in a top-level window and ties both to one host delegate. Loading builds the
 * inspector, hands it the delegate and places the window. Every show or hide passes through
 * setVisible, which turns the first hide after a show into a close: the open edit is committed,
 * the frame saved, the host told and the inspector detached, in that order. Arrow presses are only
 * recorded in m_stepKeys, and the matching release makes the host step.
 */
#include <loupe/shell/LoupeViewController.h>
#include <loupe/shell/LoupeWindowController.h>
#include <outside/sundry/QZKeyCode.h>
#include <platform/UndoManager.h>
#include <platform/controls/Field.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace qz {

namespace {

/// Room for a 640-point preview and the tallest set of panels.
constexpr QSize initialSize{1280, 600};

bool isStepKey(const QKeyEvent &event)
{
    const auto code = keyCode(event);
    return code == QZKeyCode::leftArrow || code == QZKeyCode::rightArrow;
}

/// One that is not among a set of choices.
bool isPlainButton(const QWidget *widget)
{
    // Buttons in an exclusive set keep their arrow keys, which move between the choices.
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && !button->autoExclusive() && !button->group();
}

} // namespace

LoupeWindowController::LoupeWindowController(QWidget *parent)
    : Controller(parent)
{
    // Naming the hints one by one leaves a title bar with a close button but none to minimise or
    // maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This window does not keep the application running once the last of its other windows has
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
}

LoupeViewController *LoupeWindowController::inspectorViewController()
{
    ensureLoaded();
    return m_inspector;
}

void LoupeWindowController::loadView()
{
    applyDarkTheme(this);
    LoupeStackSeparatorColor = grey(1, 0.2);

    m_inspector = new LoupeViewController;
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins({});
    content->addWidget(m_inspector);

    for (const auto &[keys, action] :
         {std::pair(QKeySequence::Undo, &UndoManager::undo), std::pair(QKeySequence::Redo, &UndoManager::redo)}) {
        // The delegate is looked up when the keys are pressed, so one set after loading is used
        // too.
        new QShortcut(keys, this, this, [this, action = action] {
            if (UndoManager *manager = m_delegate ? m_delegate->undoManager() : nullptr)
                (manager->*action)();
        });
    }

    // Catching buttons as they gain focus also covers those created later. Installing the same
    // filter again does not stack it, so a press is handled once.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *focused) {
        if (isPlainButton(focused) && focused->window() == this)
            focused->installEventFilter(this);
    });
}

void LoupeWindowController::viewDidLoad()
{
    Controller::viewDidLoad();
    m_inspector->setDelegate(m_delegate);
    m_inspector->ensureLoaded();
    // Without a usable stored frame the default size is cut to the screen: 1280 by 600 becomes
    // 1024 by 600 where 1024 by 768 is available.
    if (!restoreWindowFrame(*this, m_settings.value(windowAutosaveName).toByteArray())) {
        resize(initialSize.boundedTo(screen()->availableSize()));
        keepWindowOnScreen(*this);
    }
}

void LoupeWindowController::showWindow()
{
    show();
    raise();
    activateWindow();
}

// Both close() and hide() end here, whereas minimising does not.
void LoupeWindowController::setVisible(bool visible)
{
    // The host may delete this window while it is told of the close, so the base class is called
    // only if it still exists. The open flag is cleared first, which keeps a nested hide from
    // closing twice.
    const QPointer self(this);
    if (visible)
        m_isOpen = true;
    else if (std::exchange(m_isOpen, false))
        windowWillClose();
    if (self)
        Controller::setVisible(visible);
}

void LoupeWindowController::windowWillClose()
{
    // Committed while the delegate is still set on the inspector.
    if (auto *field = qobject_cast<Field *>(focusWidget()))
        field->commit();
    saveFrame();

    // A local pointer, since the members are gone if the host deletes the window in the call
    // below.
    const QPointer inspector(m_inspector);
    if (m_delegate)
        m_delegate->inspectorWindowControllerWillClose(*this);
    if (inspector) {
        inspector->setDelegate(nullptr);
        inspector->prepareForClose();
    }
}

void LoupeWindowController::saveFrame()
{
    m_settings.setValue(windowAutosaveName, saveGeometry());
}

bool LoupeWindowController::event(QEvent *event)
{
    // Moves and resizes before the window is shown must not overwrite the stored frame. After
    // deactivation a key's release may go to another window, so held keys are forgotten.
    if (m_isOpen && isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        saveFrame();
    else if (event->type() == QEvent::WindowDeactivate)
        m_stepKeys.clear();
    return Controller::event(event);
}

// A button would spend Left and Right on moving the focus, so one click on it would put an end to stepping.
bool LoupeWindowController::eventFilter(QObject *button, QEvent *event)
{
    // A button keeps this filter when it is moved to another window, where its arrows are left
    // alone.
    if (event->type() != QEvent::KeyPress || !isStepKey(*static_cast<QKeyEvent *>(event))
        || static_cast<QWidget *>(button)->window() != this)
        return false;
    keyPressEvent(static_cast<QKeyEvent *>(event));
    return true;
}

void LoupeWindowController::keyPressEvent(QKeyEvent *event)
{
    if (isStepKey(*event))
        m_stepKeys.insert(event->key());
    else
        Controller::keyPressEvent(event);
}

// Auto-repeat releases are passed on before the key is removed, so holding an arrow down gives one
// step, when it is really let go.
void LoupeWindowController::keyReleaseEvent(QKeyEvent *event)
{
    // A release also comes up from a field or slider that used the press.
    if (event->isAutoRepeat() || !m_stepKeys.remove(event->key()))
        Controller::keyReleaseEvent(event);
    else if (m_delegate && keyCode(*event) == QZKeyCode::leftArrow)
        m_delegate->stepBackward();
    else if (m_delegate)
        m_delegate->stepForward();
}

} // namespace qz
