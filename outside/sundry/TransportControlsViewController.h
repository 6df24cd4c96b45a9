#pragma once

#include <outside/sundry/Export.h>
#include <outside/sundry/TransportControlDelegate.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

#include <QList>

class QToolButton;

namespace qz {

enum class TransportControlAction {
    goToStart,
    skipBackward,
    rewind,
    stepBackward,
    playPause,
    stepForward,
    fastForward,
    skipForward,
    goToEnd,
};

using TransportControlActions = QList<TransportControlAction>;

/// A row of transport buttons. They work while there is a delegate whose transport is enabled.
class SUNDRY_EXPORT TransportControlsViewController : public Controller
{
    Q_OBJECT

public:
    static constexpr double skipOffsetInSeconds = 10;

    /// Play and pause, skipping, and going to either end.
    static TransportControlActions standardSet();
    /// Every action: for media with frames to step and wind through.
    static TransportControlActions expandedSet();

    explicit TransportControlsViewController(QWidget *parent = nullptr);

    /// The standard set at first. The buttons stand in the order of the enumeration.
    TransportControlActions transportActions() const { return m_actions; }
    void setTransportActions(const TransportControlActions &actions);

    TransportControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(TransportControlDelegate *delegate);

protected:
    void loadView() override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void perform(TransportControlAction action);

    TransportControlActions m_actions = standardSet();
    Weak<TransportControlDelegate> m_delegate;
    Observation m_stateObservation;
    QList<QToolButton *> m_buttons; ///< One for each action of the expanded set, once loaded.
};

} // namespace qz
