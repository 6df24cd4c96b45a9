#include <figura/media/QZMediaFill.h>
#include <loupe/tests/shell/InspectorFixture.h>
#include <platform/NotificationCenter.h>
#include <platform/Replacement.h>
#include <platform/controls/Dialogs.h>

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

#include <random>

namespace qz::test {
namespace {

/// Real input at random places of whatever window takes it: the inspector, a popover or menu, or a dialog. The host
/// lets deferred deletions run inside each of its callbacks, as one that spins an event loop there would.
class RandomInput : public InspectorFixture
{
protected:
    RandomInput()
    {
        host.meanwhile = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
        QObject::connect(&host, &TestHost::told, [this] { answer(); });
    }

    /// The window that input goes to now: one that takes it all, or else the inspector or one beside it.
    QWidget *target()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        QWidgetList others;
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (each != window.get() && each->isVisible() && each->windowType() == Qt::Tool)
                others.append(each);
        }
        return others.isEmpty() || chance(60) ? window.get() : others[pick(int(others.size()))];
    }

    QPoint somewhere(QWidget *window)
    {
        // Mostly on a control, so that the input reaches deep into the panels.
        QList<QWidget *> widgets;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->isVisible() && child->isEnabled() && !child->rect().isEmpty())
                widgets.append(child);
        }
        QWidget *on = widgets.isEmpty() || chance(25) ? window : widgets[pick(int(widgets.size()))];
        const QPoint at = on->mapTo(window, QPoint(pick(on->width()), pick(on->height())));
        // A control may lie beyond the edge, in content that scrolls.
        return window->rect().contains(at) ? at : QPoint(pick(window->width()), pick(window->height()));
    }

    /// What a host may do when it is told something: change the selection, the transport or its outputs.
    void answer()
    {
        if (m_isAnswering || !chance(10))
            return;
        const QScopedValueRollback answering(m_isAnswering, true);
        const LoupeItemPtr items[] = {cue, image, video, audio, live};
        switch (pick(4)) {
        case 0:
            inspector->setSelectedInspectorItem(items[pick(std::size(items))]);
            break;
        case 1:
            host.setTransportState(chance(50), chance(80));
            break;
        case 2:
            host.outputs = makeAudioOutputs(1 + pick(4));
            inspector->logicalAudioChannelCountChanged();
            break;
        default:
            NotificationCenter::instance().post(QZMediaFill::urlChangedNotification, audio->fill().get());
            break;
        }
    }

    int pick(int count) { return std::uniform_int_distribution(0, std::max(count, 1) - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }

    void act()
    {
        QWidget *into = target();
        QWindow *handle = into->windowHandle();
        if (!handle)
            return;
        const int what = pick(100);
        if (what < 35) {
            QTest::mouseClick(handle, chance(10) ? Qt::RightButton : Qt::LeftButton, {}, somewhere(into));
        } else if (what < 40) {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, somewhere(into));
        } else if (what < 50) {
            const QPoint from = somewhere(into);
            const auto nearby = [&] {
                const QPoint to = from + QPoint(pick(160) - 80, pick(160) - 80);
                return QPoint(std::clamp(to.x(), 0, into->width() - 1), std::clamp(to.y(), 0, into->height() - 1));
            };
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            for (int step = 0; step < 3; ++step)
                QTest::mouseMove(handle, nearby());
            QTest::mouseRelease(handle, Qt::LeftButton, {}, nearby());
        } else if (what < 75) {
            static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Left,   Qt::Key_Right,
                                           Qt::Key_Up,     Qt::Key_Down,    Qt::Key_Space,  Qt::Key_Return,
                                           Qt::Key_Escape, Qt::Key_1,       Qt::Key_Period, Qt::Key_Minus,
                                           Qt::Key_A,      Qt::Key_Colon,   Qt::Key_Delete, Qt::Key_Backspace};
            QTest::keyClick(handle, keys[pick(std::size(keys))], chance(10) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (what < 80) {
            const QPoint at = somewhere(into);
            QWheelEvent wheel(at, into->mapToGlobal(at), {}, {0, chance(50) ? 120 : -120}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(into->childAt(at) ? into->childAt(at) : into, &wheel);
        } else if (what < 90 && into == window.get()) {
            const QAbstractItemModel *rows = outline()->model();
            const QModelIndexList shown =
                rows->match(rows->index(0, 0), Qt::DisplayRole, "*", -1, Qt::MatchWildcard | Qt::MatchRecursive);
            if (!shown.isEmpty())
                clickRow(shown[pick(int(shown.size()))].data().toString());
        } else if (into == window.get() && page()) {
            static const QString tabs[] = {"Info", "Properties", "Audio", "Effects"};
            const QString tab = tabs[pick(std::size(tabs))];
            const auto buttons = page()->tabBarViewController()->segmentedControl()->findChildren<QAbstractButton *>();
            if (std::ranges::find(buttons, tab, &QAbstractButton::text) != buttons.end())
                clickTab(tab);
            const auto controls = page()->findChildren<QAbstractButton *>();
            const auto routing = std::ranges::find(controls, "Channel Routing:", &QAbstractButton::text);
            if (routing != controls.end() && (*routing)->isVisible() && chance(50))
                QTest::mouseClick(*routing, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        if (chance(20))
            settle();
        if (!window->isVisible()) {
            inspector->setDelegate(&host);
            window->showWindow();
        }
    }

    std::mt19937 m_random;
    bool m_isAnswering = false;
};

TEST_F(RandomInput, TheInspectorSurvivesThousandsOfEvents)
{
    const Replacement alerts(alertRunner(), [this](const Alert &alert, QWidget *) {
        return AlertResponse{pick(int(alert.buttons.size())), chance(50)};
    });
    const Replacement chooser(fileChooser(), [](const FileRequest &, const FileCompletion &) {});
    const Replacement revealer(fileRevealer(), [](const QUrl &) {});
    // A menu runs an event loop of its own: pick one of its entries, or leave it.
    QTimer menus;
    QObject::connect(&menus, &QTimer::timeout, [this] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction *> actions = menu->actions();
        if (QAction *action = actions.isEmpty() || chance(30) ? nullptr : actions[pick(int(actions.size()))];
            action && action->isEnabled() && !action->isSeparator())
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        else
            menu->close();
    });
    menus.start(0);

    const unsigned firstSeed =
        qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? qEnvironmentVariableIntValue("QZ_RANDOM_SEED") : 1;
    for (unsigned seed = firstSeed; seed < firstSeed + 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " (QZ_RANDOM_SEED reruns it)");
        m_random.seed(seed);
        for (int event = 0; event < 1000 && !HasFatalFailure(); ++event)
            act();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
}

} // namespace
} // namespace qz::test
