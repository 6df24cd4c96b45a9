#include <testing/RandomInput.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace qz::test {

RandomInput::RandomInput(QWidget &window, unsigned seed)
    : m_window(window)
    , m_seed(qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? qEnvironmentVariableIntValue("QZ_RANDOM_SEED") : seed)
    , m_random(m_seed)
    , m_alerts(alertRunner(),
               [this](const Alert &alert, QWidget *) {
                   return AlertResponse{pick(int(alert.buttons.size())), chance(50)};
               })
    , m_chooser(fileChooser(), [](const FileRequest &, const FileCompletion &) {})
    , m_revealer(fileRevealer(), [](const QUrl &) { return true; })
{
    std::fprintf(stderr, "random input seed %u; replay with QZ_RANDOM_SEED=%u\n", m_seed, m_seed);
    std::fflush(stderr);

    // A menu runs an event loop of its own: pick one of its entries, or leave it. The key is posted rather than sent,
    // since input from inside a timer's handler would run the timers again.
    QObject::connect(&m_menus, &QTimer::timeout, [this] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction *> actions = menu->actions();
        QAction *action = actions.isEmpty() || chance(30) ? nullptr : actions[pick(int(actions.size()))];
        const bool picks = action && action->isEnabled() && !action->isSeparator();
        if (picks)
            menu->setActiveAction(action);
        QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, picks ? Qt::Key_Return : Qt::Key_Escape, {}));
    });
    m_menus.start(0);
}

RandomInput::~RandomInput()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

QWidget *RandomInput::target()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidgetList others;
    for (QWidget *each : QApplication::topLevelWidgets()) {
        if (each != &m_window && each->isVisible() && each->windowType() == Qt::Tool)
            others.append(each);
    }
    return others.isEmpty() || chance(60) ? &m_window : others[pick(int(others.size()))];
}

QPoint RandomInput::somewhere(QWidget *window)
{
    // Mostly on a control, so that the input reaches deep into the panels.
    QWidgetList widgets;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible() && child->isEnabled() && !child->rect().isEmpty())
            widgets.append(child);
    }
    QWidget *on = widgets.isEmpty() || chance(25) ? window : widgets[pick(int(widgets.size()))];
    const QPoint at = on->mapTo(window, QPoint(pick(on->width()), pick(on->height())));
    // A control may lie beyond the edge, in content that scrolls.
    return window->rect().contains(at) ? at : QPoint(pick(window->width()), pick(window->height()));
}

void RandomInput::act()
{
    // The window may go in the middle of a gesture, as a popover does when what it shows goes away. The rest of the
    // gesture then reaches whichever window takes input by then, as it would on a desktop.
    QPointer<QWidget> into = target();
    const auto handle = [&] {
        if (!into)
            into = target();
        return into->windowHandle();
    };
    if (!handle())
        return;
    const int what = pick(100);
    if (what < 45) {
        QTest::mouseClick(handle(), chance(10) ? Qt::RightButton : Qt::LeftButton, {}, somewhere(into));
    } else if (what < 52) {
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, somewhere(into));
    } else if (what < 65) {
        const QPoint from = somewhere(into);
        const auto nearby = [&] {
            const QPoint to = from + QPoint(pick(160) - 80, pick(160) - 80);
            return QPoint(std::clamp(to.x(), 0, into->width() - 1), std::clamp(to.y(), 0, into->height() - 1));
        };
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        for (int step = 0; step < 3; ++step) {
            if (QWindow *window = handle())
                QTest::mouseMove(window, nearby());
        }
        // The button has to come up somewhere, or the gestures that follow would find it held.
        QWindow *window = handle();
        QTest::mouseRelease(window ? window : m_window.windowHandle(), Qt::LeftButton, {}, nearby());
    } else if (what < 93) {
        static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Left,   Qt::Key_Right,
                                       Qt::Key_Up,     Qt::Key_Down,    Qt::Key_Space,  Qt::Key_Return,
                                       Qt::Key_Escape, Qt::Key_1,       Qt::Key_Period, Qt::Key_Minus,
                                       Qt::Key_A,      Qt::Key_Colon,   Qt::Key_Delete, Qt::Key_Backspace};
        QTest::keyClick(handle(), keys[pick(int(std::size(keys)))], chance(10) ? Qt::ShiftModifier : Qt::NoModifier);
    } else {
        const QPoint at = somewhere(into);
        QWheelEvent wheel(at, into->mapToGlobal(at), {}, {0, chance(50) ? 120 : -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QWidget *under = into->childAt(at);
        QApplication::sendEvent(under ? under : into.get(), &wheel);
    }
    QCoreApplication::processEvents();
}

} // namespace qz::test
