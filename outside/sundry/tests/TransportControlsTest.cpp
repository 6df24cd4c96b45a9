/*
 * Clicks through the buttons of a TransportControlsViewController and compares the requests that
 * reach its delegate. Player stands in for a real player: its object name is its state, and a
 * change of name tells the controls to update. Requests are merely recorded and never change that
 * state, so the test sets each state itself.
 */
#include <outside/sundry/TransportControlsViewController.h>
#include <testing/Testing.h>

#include <QTest>
#include <QToolButton>

namespace qz {
namespace {

struct Player : QObject, TransportControlDelegate
{
    // The object name's signal stands for a player's state signals.
    void setState(const QString &state) { setObjectName(state); }
    bool isPlaying() const override { return objectName() == "playing"; }
    // A player starts without a name and so starts disabled.
    bool isTransportEnabled() const override { return !objectName().isEmpty(); }
    QMetaObject::Connection onTransportStateChanged(QObject *context, std::function<void()> handler) override
    {
        // With the context given, the connection ends when that object is destroyed.
        return connect(this, &QObject::objectNameChanged, context, handler);
    }

    void goToStart(double offset) override { requests << QString("start %1").arg(offset); }
    void goToEnd(double offset) override { requests << QString("end %1").arg(offset); }
    void skipBackward(double offset) override { requests << QString("back %1").arg(offset); }
    void skipForward(double offset) override { requests << QString("on %1").arg(offset); }
    void rewind() override { requests << "rewind"; }
    void fastForward() override { requests << "wind"; }
    void stepBackward() override { requests << "previous"; }
    void stepForward() override { requests << "next"; }
    void play() override { requests << "play"; }
    void pause() override { requests << "pause"; }

    QStringList requests;
};

TEST(TransportControls, ButtonsFollowTheActionsAndTheDelegatesState)
{
    Player player;
    TransportControlsViewController controls;
    controls.setDelegate(&player);
    controls.show();
    const QList<QToolButton *> buttons = controls.findChildren<QToolButton *>();
    // Hidden buttons are passed over, while disabled ones are clicked too and must ask for
    // nothing. The exchange empties the record, so each call returns the requests of its own
    // clicks.
    const auto clickAll = [&] {
        for (QToolButton *button : buttons) {
            EXPECT_FALSE(button->icon().isNull());
            if (button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
        }
        return std::exchange(player.requests, {}).join(", ");
    };

    EXPECT_EQ(clickAll(), "");
    player.setState("paused");
    EXPECT_EQ(clickAll(), "start 0, back 10, play, on 10, end 0");

    player.setState("playing");
    // The action's value serves as an index, so the buttons must be created in the order of the
    // actions.
    EXPECT_EQ(buttons[int(TransportControlAction::playPause)]->accessibleName(), "Pause");
    controls.setTransportActions(TransportControlsViewController::expandedSet());
    EXPECT_EQ(clickAll(), "start 0, back 10, rewind, previous, pause, next, wind, on 10, end 0");

    controls.setDelegate(nullptr);
    EXPECT_FALSE(buttons.first()->isEnabled());
}

} // namespace
} // namespace qz
