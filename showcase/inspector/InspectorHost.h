/*
 * Joins the window, the player, the preview and the sample data in one object that serves as the
 * window's delegate. Transport requests are passed to the player, whose signals later bring the
 * new state back to the inspector, so the overrides need not update the controls themselves. The
 * order in which the members are declared matters both for building the host and for taking it
 * down.
 */
#pragma once

#include <loupe/shell/LoupeWindowController.h>
#include <platform/UndoManager.h>
#include <showcase/inspector/AudioOutputsWindow.h>
#include <showcase/inspector/Player.h>
#include <showcase/inspector/PlayheadView.h>
#include <showcase/inspector/PreviewView.h>

namespace qz::showcase {

/// Opens the inspector on the sample items and answers it. It plays the selected item; what only a real renderer or
/// mixer could do, it puts into words.
class InspectorHost : public QObject, public LoupeWindowControllerDelegate
{
    Q_OBJECT

public:
    InspectorHost();
    ~InspectorHost() override;

    LoupeWindowController &window() { return m_window; }
    AudioOutputsWindow &outputsWindow() { return m_outputs; }
    const Player &player() const { return m_player; }

    void showWindow();
    /// Selects the first item of that type whose media is there.
    void select(LoupeItemContentType type);

    // The host keeps ownership of this and of the preview and playhead it hands out; the pointers
    // are good only while it lives.
    UndoManager *undoManager() override { return &m_undoManager; }
    void inspectorWindowControllerWillClose(LoupeWindowController &controller) override;

    void inspectorItemSelected(const LoupeItemPtr &item) override;
    QImage image(const LoupeItemPtr &item) override;
    std::optional<QColor> barColor(const LoupeItemPtr &item) override;
    // Keeps the children in the order given.
    LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &) override { return children; }
    QWidget *contentPreviewView() override { return &m_preview; }
    Controller *previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &item) override;
    void willShowCustomViewController(Controller *) override {}

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void goToPoint(double seconds) override { m_player.seek(seconds); }
    // Counted from the in point, not from the start of the file: with an in point of 4 s, an
    // offset of 1.5 seeks to 5.5 s.
    void goToStart(double offset) override { m_player.seek(m_player.start() + offset); }
    // Counted back from the out point: with an out point of 20 s, an offset of 2 seeks to 18 s.
    void goToEnd(double offset) override { m_player.seek(m_player.end() - offset); }
    void skipBackward(double offset) override { skip(-offset); }
    void skipForward(double offset) override { skip(offset); }
    // Moves one second at a call and, like the skips, stays between the in and out points.
    void rewind() override { skip(-1); }
    void fastForward() override { skip(1); }
    // Pauses first, then moves by a frame, or by a tenth of a second where no frame rate is known.
    void stepBackward() override { m_player.step(-1); }
    void stepForward() override { m_player.step(1); }
    void setInPoint(double seconds) override;
    void setOutPoint(double seconds) override;

    // The player and the preview observe the fill, which also tells them of undo; these calls do not.
    void playRateChanged(double) override {}
    void setScaleMode(QZScaleBehavior, QZScaleAlignment) override {}
    void setFlipped(bool, bool) override { explainUnturnedPreview(); }
    void setNativeRotation(NativeRotation) override { explainUnturnedPreview(); }

    LoupeAudioOutputs availableAudioOutputs() override { return m_outputs.outputs(); }
    void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill) override;
    std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() override;

    std::shared_ptr<QZEffectsController> effectsController() override { return m_effects; }
    std::shared_ptr<LoupeEffectsPresetDataController> effectsPresetDataController() override { return m_presets; }
    std::shared_ptr<QZTransitionController> transitionController() override { return m_transitions; }

Q_SIGNALS:
    /// A line for the status bar.
    void reported(const QString &text);

private:
    // Dereferences the pointer, so the window has to have its view controller whenever this is
    // called.
    LoupeViewController &inspector() { return *m_window.inspectorViewController(); }
    void show(Cue *cue);
    void showPlayerState();
    void skip(double seconds);
    void explainUnturnedPreview();

    // Members are built from the top down: m_items needs m_undoManager, m_presets needs m_effects,
    // and m_playhead needs m_player. Moving one above what it uses would hand it an object that is
    // not built yet.
    UndoManager m_undoManager;
    LoupeItems m_items;
    std::shared_ptr<QZEffectsController> m_effects;
    std::shared_ptr<LoupeEffectsPresetDataController> m_presets;
    std::shared_ptr<QZTransitionController> m_transitions;

    Player m_player;
    PreviewView m_preview;
    PlayheadView m_playhead{m_player};
    AudioOutputsWindow m_outputs;
    LoupeWindowController m_window;
    // Declared last and so destroyed first, before the player and the items whose cues the
    // callbacks refer to.
    Observations m_cueObservations;
};

} // namespace qz::showcase
