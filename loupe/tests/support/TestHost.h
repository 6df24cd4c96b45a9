/*
 * Plays the application around the inspector, so that a test can script its answers and read back
 * what it was told. A test fills the public fields, works a panel and compares the lines from
 * takeCalls(), which also empties the list, with those it expects. Overrides that answer read a
 * field; those that are told something go through record(), which writes the line, runs meanwhile
 * and emits told(), in that order. setTransportState() is the way to change the transport, since
 * it also signals the handlers.
 */
#pragma once

#include <loupe/shell/LoupeAudioDelegate.h>
#include <loupe/shell/LoupeMediaIdDelegate.h>
#include <loupe/shell/LoupeMediaPreviewViewControllerDelegate.h>
#include <loupe/shell/LoupeWindowControllerDelegate.h>
#include <platform/UndoManager.h>

#include <QStringList>
#include <QWidget>

#include <map>

namespace qz::test {

struct TestAudioOutput : LoupeAudioOutput
{
    // The parameters hide the fields of the same name, so name(name) sets the field from the
    // parameter.
    TestAudioOutput(const QString &name, std::uint32_t index)
        : name(name)
        , index(index)
    {}

    QString title() const override { return name; }
    std::uint32_t outputChannelIndex() const override { return index; }

    QString name;
    std::uint32_t index;
};

/// "Output 1" and so on, with the indexes 0 and up.
LoupeAudioOutputs makeAudioOutputs(int count);

/// A host that answers from its fields and writes down what it is told, as in "setInPoint 2.5" or "selected Video".
/// It can be the delegate of the window, or of any panel directly.
class TestHost : public QObject,
                 public LoupeWindowControllerDelegate,
                 public LoupeMediaPreviewViewControllerDelegate,
                 public LoupeMediaIdDelegate,
                 public LoupeAudioDelegate
{
    Q_OBJECT

public:
    TestHost();
    ~TestHost() override;

    /// What it has been told since this was last asked.
    QStringList takeCalls() { return std::exchange(m_calls, {}); }

    void setTransportState(bool playing, bool enabled);

    UndoManager undo;
    // A member and not a heap object. If a panel takes it as a child, it has to leave that panel,
    // or the host has to be destroyed, before the panel goes, because a Qt parent deletes its
    // children.
    QWidget preview;
    // Handed out for each content type and item alike; the host does not delete it.
    Controller *accessory = nullptr;
    // Keyed by the item's address, which does not keep the item alive. An entry counts for that
    // one object, not for another of the same name.
    std::map<const LoupeItem *, QImage> thumbnails;
    std::map<const LoupeItem *, QColor> barColors;
    bool sortsChildrenByName = false;
    // Starts as a known time of 0; reset it to answer that there is none.
    std::optional<double> currentTime = 0;
    LoupeAudioOutputs outputs = makeAudioOutputs(4);
    std::vector<std::shared_ptr<QZVideoInputDevice>> sources;
    std::shared_ptr<QZEffectsController> effects;
    std::shared_ptr<LoupeEffectsPresetDataController> presets;
    std::shared_ptr<QZTransitionController> transitions;
    /// Runs inside each question and call of the inspector's, as it would in a host that spins an event loop there.
    std::function<void()> meanwhile;

    // This and the other getters without asked() return their field directly, so meanwhile does
    // not run in them.
    UndoManager *undoManager() override { return &undo; }
    QWidget *contentPreviewView() override { return &preview; }
    Controller *previewAccessoryViewController(LoupeItemContentType, const LoupeItemPtr &) override
    {
        return accessory;
    }
    // The comma operator runs the hook first and then reads the map, so an image that the hook
    // sets is the one returned. For an item without an entry, operator[] adds a null QImage and
    // returns that.
    QImage image(const LoupeItemPtr &item) override { return (asked(), thumbnails[item.get()]); }
    QImage thumbnailForInspectorItem(const LoupeItemPtr &item) override { return image(item); }
    std::optional<QColor> barColor(const LoupeItemPtr &item) override;
    LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &parent) override;
    std::optional<double> getCurrentTime() const override { return (asked(), currentTime); }
    LoupeAudioOutputs availableAudioOutputs() override { return (asked(), outputs); }
    std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() override { return (asked(), sources); }
    std::shared_ptr<QZEffectsController> effectsController() override { return effects; }
    std::shared_ptr<LoupeEffectsPresetDataController> effectsPresetDataController() override { return presets; }
    std::shared_ptr<QZTransitionController> transitionController() override { return transitions; }
    bool isPlaying() const override { return (asked(), m_isPlaying); }
    bool isTransportEnabled() const override { return (asked(), m_isTransportEnabled); }
    QMetaObject::Connection onTransportStateChanged(QObject *context, std::function<void()> handler) override;

    void inspectorItemSelected(const LoupeItemPtr &item) override;
    void inspectorWindowControllerWillClose(LoupeWindowController &) override { record("willClose"); }
    void willShowCustomViewController(Controller *) override { record("willShowCustom"); }
    void goToStart(double offset) override { record("goToStart", {offset}); }
    void goToEnd(double offset) override { record("goToEnd", {offset}); }
    void skipBackward(double offset) override { record("skipBackward", {offset}); }
    void skipForward(double offset) override { record("skipForward", {offset}); }
    void rewind() override { record("rewind"); }
    void fastForward() override { record("fastForward"); }
    void stepBackward() override { record("stepBackward"); }
    void stepForward() override { record("stepForward"); }
    void play() override { record("play"); }
    void pause() override { record("pause"); }
    void playRateChanged(double rate) override { record("playRateChanged", {rate}); }
    void goToPoint(double seconds) override { record("goToPoint", {seconds}); }
    void setInPoint(double seconds) override { record("setInPoint", {seconds}); }
    void setOutPoint(double seconds) override { record("setOutPoint", {seconds}); }
    void setScaleMode(QZScaleBehavior mode, QZScaleAlignment alignment) override
    {
        // Enumerators are written as their numbers, so the line has two integers after the name.
        record("setScaleMode", {int(mode), int(alignment)});
    }
    // Booleans come out as words, as in "setFlipped true false".
    void setFlipped(bool horizontally, bool vertically) override { record("setFlipped", {horizontally, vertically}); }
    void setNativeRotation(NativeRotation rotation) override { record("setNativeRotation", {int(rotation)}); }
    void updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &) override { record("updateAudioChannelInfo"); }
    void videoInputDeviceChanged() override { record("videoInputDeviceChanged"); }

Q_SIGNALS:
    void transportStateChanged();
    /// After a call has been written down, for a test whose host answers by doing something.
    void told(const QString &call);

private:
    void record(QString call, const QVariantList &arguments = {});
    // Const so that the const getters can call it. An empty meanwhile is skipped, since calling an
    // empty std::function throws.
    void asked() const
    {
        if (meanwhile)
            meanwhile();
    }

    QStringList m_calls;
    bool m_isPlaying = false;
    bool m_isTransportEnabled = true;
};

} // namespace qz::test
