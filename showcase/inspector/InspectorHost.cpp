/*
 * Answers the inspector window and keeps it in step with the player. Selecting an item goes
 * through show(), which loads the item's cue into the player, gives its picture properties to the
 * preview and starts observing it. The player's signals come back the other way: frames go to the
 * preview, state to the transport controls. Edits to the shown cue are turned into lines of text
 * and sent out through reported().
 */
#include <loupe/shell/LoupeViewController.h>
#include <outside/flourish/QZEffectsController.h>
#include <outside/flourish/QZTransitionController.h>
#include <platform/KeyPath.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueProperties.h>
#include <showcase/inspector/CueReports.h>
#include <showcase/inspector/EffectPresetStore.h>
#include <showcase/inspector/InspectorHost.h>
#include <showcase/inspector/SampleEffects.h>
#include <showcase/inspector/SampleItems.h>
#include <showcase/inspector/TestPatterns.h>

namespace qz::showcase {

InspectorHost::InspectorHost()
    : m_items(makeSampleItems(m_undoManager))
    , m_effects(std::make_shared<QZEffectsController>(sampleEffects()))
    , m_presets(std::make_shared<EffectPresetStore>(m_effects, sampleEffectPresets()))
    , m_transitions(std::make_shared<QZTransitionController>(sampleTransitions()))
{
    m_window.setWindowTitle(tr("Inspector"));
    m_window.setDelegate(this);
    inspector().setItems(m_items);

    connect(&m_player, &Player::frameChanged, &m_preview, &PreviewView::setFrame);
    connect(&m_player, &Player::stateChanged, this, &InspectorHost::showPlayerState);
    connect(&m_player, &Player::failed, this,
            [this](const QString &reason) { Q_EMIT reported(tr("The file cannot be played: %1").arg(reason)); });
    connect(&m_outputs, &AudioOutputsWindow::renamed, &inspector(),
            &LoupeViewController::logicalAudioChannelNameChanged);
    connect(&m_outputs, &AudioOutputsWindow::countChanged, &inspector(),
            &LoupeViewController::logicalAudioChannelCountChanged);
}

InspectorHost::~InspectorHost()
{
    m_window.hide();
    expireWeakReferences();
    // With a cue loaded, the player's destructor calls load(nullptr), which emits stateChanged().
    // Members are destroyed in reverse order, so m_window is gone by then, and showPlayerState()
    // would reach into a destroyed inspector if it were still connected.
    m_player.disconnect(this);
}

void InspectorHost::showWindow()
{
    // Closing took the delegate away.
    if (!inspector().delegate())
        inspector().setDelegate(this);
    m_window.showWindow();
}

void InspectorHost::select(LoupeItemContentType type)
{
    // Searches level by level: children join the end of the queue, so with a group holding X
    // followed by a top-level Y, Y is tried before X. If nothing matches, the selection stays as
    // it was.
    LoupeItems items = m_items;
    while (!items.isEmpty()) {
        const LoupeItemPtr item = items.takeFirst();
        if (item->contentType() == type && item->isValid())
            return inspector().setSelectedInspectorItem(item);
        // Reached also for an item of the right type that is not valid, so its children still get
        // their turn.
        items += item->childItems();
    }
}

void InspectorHost::inspectorWindowControllerWillClose(LoupeWindowController &)
{
    // Stops playback and drops the cue observations, which would otherwise go on after the window
    // has closed.
    show(nullptr);
}

void InspectorHost::inspectorItemSelected(const LoupeItemPtr &item)
{
    show(cueOf(item));
}

QImage InspectorHost::image(const LoupeItemPtr &item)
{
    const Cue *cue = cueOf(item);
    return cue ? cue->thumbnail() : QImage();
}

std::optional<QColor> InspectorHost::barColor(const LoupeItemPtr &item)
{
    const Cue *cue = cueOf(item);
    return cue ? std::optional(cue->color()) : std::nullopt;
}

Controller *InspectorHost::previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &)
{
    return type == LoupeItemContentType::video || type == LoupeItemContentType::audio ? &m_playhead : nullptr;
}

void InspectorHost::setInPoint(double seconds)
{
    // Pushes the playhead forward when the new in point passes it: at 2 s, an in point of 3 s
    // moves it to 3 s, and one of 1 s leaves it.
    if (m_player.position() < seconds)
        m_player.seek(seconds);
}

void InspectorHost::setOutPoint(double seconds)
{
    if (m_player.position() > seconds)
        m_player.seek(seconds);
}

void InspectorHost::updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill)
{
    Q_EMIT reported(routingReport(*mediaFill, availableAudioOutputs()));
}

std::vector<std::shared_ptr<QZVideoInputDevice>> InspectorHost::liveVideoSources()
{
    return testPatternSources();
}

void InspectorHost::show(Cue *cue)
{
    // The player treats an unusable cue as none, but the preview and the observations below still
    // follow the cue that was passed in.
    m_player.load(cue);
    m_preview.setImageProperties(cue ? cue->fill()->imageProperties() : nullptr);

    // The old entries capture the previous cue, so they have to go even when no cue follows.
    m_cueObservations.clear();
    if (!cue)
        return;
    // Wraps a report function as a slot. The text is made when the signal arrives, so it describes
    // the cue as it is then.
    const auto reporter = [this, cue](QString (*report)(const Cue &)) {
        return [this, cue, report] { Q_EMIT reported(report(*cue)); };
    };
    m_cueObservations.emplace_back(connect(cue, &Cue::timingChanged, this, reporter(timingReport)));
    m_cueObservations.emplace_back(connect(cue, &Cue::transitionChanged, this, reporter(renderingReport)));
    m_cueObservations.emplace_back(connect(cue, &Cue::effectsChanged, this, reporter(renderingReport)));
    for (const char *key : {"shouldFadeIn", "fadeInDuration", "shouldFadeOut", "fadeOutDuration"})
        m_cueObservations.push_back(
            observeKeyPath(cue->fill()->audioFileProperties().get(), key, reporter(fadeReport)));
}

void InspectorHost::showPlayerState()
{
    LoupeViewController &view = inspector();
    // While a recording plays, stateChanged() comes with every tick, so these two are set only
    // when they differ.
    if (view.isTransportEnabled() != m_player.hasTimeline())
        view.setTransportEnabled(m_player.hasTimeline());
    if (view.isPlaying() != m_player.isPlaying())
        view.setPlaying(m_player.isPlaying());
    view.setTimeElapsed(m_player.position());
    // The playhead may stand beyond the out point: at 12 s with an end of 10 s, this shows 0 and
    // not -2.
    view.setTimeRemaining(std::max(0.0, m_player.end() - m_player.position()));
}

void InspectorHost::skip(double seconds)
{
    // Unlike a plain seek, a skip ends within the in and out points: from 1 s with an in point of
    // 4 s, skipping 1 s forward lands on 4 s. std::clamp needs ordered bounds, which Player::end()
    // ensures.
    m_player.seek(std::clamp(m_player.position() + seconds, m_player.start(), m_player.end()));
}

void InspectorHost::explainUnturnedPreview()
{
    const auto picture = m_player.cue() ? m_player.cue()->fill()->imageProperties() : nullptr;
    if (picture && picture->scaleBehavior() == QZScaleBehavior::customScale)
        Q_EMIT reported(tr("Flips and rotation are not previewed under the custom scale rectangle."));
}

} // namespace qz::showcase
