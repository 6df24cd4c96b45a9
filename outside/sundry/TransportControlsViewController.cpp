/*
 * Shows a row of buttons that send transport requests to a delegate. The buttons are made once,
 * when the view is loaded; after that, refresh() alone brings them up to date, whether the
 * actions, the delegate, its state or the palette changed. Clicks go the other way, through
 * perform() to the delegate. A button's index is also its action's value, so the enumeration, the
 * table of faces and expandedSet() must keep the same order.
 */
#include <outside/sundry/SundryBundle.h>
#include <outside/sundry/TransportControlsViewController.h>
#include <platform/controls/Controls.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace qz {
namespace {

constexpr QSize buttonSize(20, 24);

struct Face
{
    const char *image;
    const char *descriptionKey;
};

/// In the order of TransportControlAction.
constexpr Face faces[] = {
    {"TransportGoToStart", "QZ_TRANSPORT_GO_TO_START"},
    {"TransportSkipBackward", "QZ_TRANSPORT_SKIP_BACKWARD"},
    {"TransportRewind", "QZ_TRANSPORT_REWIND"},
    {"TransportStepBackward", "QZ_TRANSPORT_STEP_BACKWARD"},
    {"TransportPlay", "QZ_TRANSPORT_PLAY"},
    {"TransportStepForward", "QZ_TRANSPORT_STEP_FORWARD"},
    {"TransportFastForward", "QZ_TRANSPORT_FAST_FORWARD"},
    {"TransportSkipForward", "QZ_TRANSPORT_SKIP_FORWARD"},
    {"TransportGoToEnd", "QZ_TRANSPORT_GO_TO_END"},
};
// Stands outside the table because it shares a button with the play face and has no action of its
// own.
constexpr Face pauseFace{"TransportPause", "QZ_TRANSPORT_PAUSE"};

} // namespace

TransportControlActions TransportControlsViewController::standardSet()
{
    using enum TransportControlAction;
    return {goToStart, skipBackward, playPause, skipForward, goToEnd};
}

TransportControlActions TransportControlsViewController::expandedSet()
{
    using enum TransportControlAction;
    return {goToStart, skipBackward, rewind, stepBackward, playPause, stepForward, fastForward, skipForward, goToEnd};
}

TransportControlsViewController::TransportControlsViewController(QWidget *parent)
    : Controller(parent)
{}

// The order of the list and duplicates in it have no effect, since refresh() only asks whether an
// action is contained: goToEnd before playPause still shows play first.
void TransportControlsViewController::setTransportActions(const TransportControlActions &actions)
{
    m_actions = actions;
    refresh();
}

void TransportControlsViewController::setDelegate(TransportControlDelegate *delegate)
{
    m_delegate = delegate;
    // Replaces the observation of the previous delegate, by an empty one if there is no new
    // delegate.
    m_stateObservation = delegate ? delegate->onTransportStateChanged(this, [this] { refresh(); }) : Observation();
    refresh();
}

void TransportControlsViewController::loadView()
{
    Controller::loadView();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    // Makes buttons for the actions outside m_actions too, so that a later change of the set only
    // shows or hides them.
    for (const TransportControlAction action : expandedSet()) {
        QToolButton *button = makeIconButton({}, {});
        button->setFixedSize(buttonSize);
        // The action is captured by value, as the connection outlives this pass of the loop.
        connect(button, &QToolButton::clicked, this, [this, action] { perform(action); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    // Applies the actions and the delegate that were set before there were buttons.
    refresh();
}

void TransportControlsViewController::changeEvent(QEvent *event)
{
    Controller::changeEvent(event);
    // The icons are drawn in a colour of the palette and do not follow it by themselves.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void TransportControlsViewController::refresh()
{
    // Does nothing before the view is loaded, as the list is still empty, so the setters may be
    // called at any time.
    for (int i = 0; i < m_buttons.size(); ++i) {
        const auto action = TransportControlAction(i);
        // At index 4, playPause, a playing delegate selects pauseFace; otherwise faces[4] gives
        // the play face.
        const bool pauses = action == TransportControlAction::playPause && m_delegate && m_delegate->isPlaying();
        const Face &face = pauses ? pauseFace : faces[i];
        QToolButton *button = m_buttons[i];
        button->setIcon(sundryBundle().icon(QLatin1StringView(face.image), palette().color(QPalette::ButtonText)));
        button->setToolTip(sundryBundle().text(face.descriptionKey));
        button->setAccessibleName(button->toolTip());
        button->setEnabled(m_delegate && m_delegate->isTransportEnabled());
        // The layout gives hidden buttons no room, so those that remain close up.
        button->setHidden(!m_actions.contains(action));
    }
}

void TransportControlsViewController::perform(TransportControlAction action)
{
    // The delegate is held weakly, so it is tested at the click.
    if (!m_delegate)
        return;
    switch (action) {
    case TransportControlAction::goToStart:
        return m_delegate->goToStart(0);
    case TransportControlAction::skipBackward:
        return m_delegate->skipBackward(skipOffsetInSeconds);
    case TransportControlAction::rewind:
        return m_delegate->rewind();
    case TransportControlAction::stepBackward:
        return m_delegate->stepBackward();
    case TransportControlAction::playPause:
        // Asks the delegate at the click and does not rely on the icon shown.
        return m_delegate->isPlaying() ? m_delegate->pause() : m_delegate->play();
    case TransportControlAction::stepForward:
        return m_delegate->stepForward();
    case TransportControlAction::fastForward:
        return m_delegate->fastForward();
    case TransportControlAction::skipForward:
        return m_delegate->skipForward(skipOffsetInSeconds);
    case TransportControlAction::goToEnd:
        return m_delegate->goToEnd(0);
    }
}

} // namespace qz
