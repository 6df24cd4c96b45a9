#pragma once

#include <platform/Observation.h>
#include <platform/controls/Controller.h>

class QLabel;
class QPushButton;
class QSlider;

namespace qz {

class AudioOutputTable;
class Field;
class LoupeAudioChannelStackViewController;
class LoupeAudioDelegate;

/// The strip of the represented QZMediaAudioChannel: its name, mute, solo and volume, and the outputs that it plays on.
/// It has its page report to the host when it gets a channel, and whenever the volume or the routing entries change.
class LoupeAudioChannelStackViewItem : public Controller
{
    Q_OBJECT

public:
    struct OutputLabel
    {
        QString title;
        quint32 outputChannelIndex;
    };

    explicit LoupeAudioChannelStackViewItem(QWidget *parent = nullptr);

    LoupeAudioDelegate *audioDelegate() const { return m_audioDelegate; }
    void setAudioDelegate(LoupeAudioDelegate *delegate);

    LoupeAudioChannelStackViewController *parentChannelStackViewController() const { return m_page; }
    void setParentChannelStackViewController(LoupeAudioChannelStackViewController *page);

    /// Without a channel, the name and the outputs stay as they were.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    /// The output list as it is shown.
    QList<OutputLabel> audioOutputStackViewItems() const { return m_outputLabels; }

    /// Rebuilds the output list.
    void configureStackView();
    /// Also unroutes the entries whose output has gone, unless the host lists no outputs at all.
    void logicalAudioChannelCountChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The page fetches the outputs once for all its strips.
    friend class LoupeAudioChannelStackViewController;
    void showName();
    void showOutputs(const AudioOutputTable &outputs);
    void renameOutputs(const AudioOutputTable &outputs);
    void dropMissingOutputs(const AudioOutputTable &outputs);

    void showOutputLabels();
    void report();

    Weak<LoupeAudioDelegate> m_audioDelegate;
    Weak<LoupeAudioChannelStackViewController> m_page;
    QLabel *m_channelLabel;
    QPushButton *m_muteButton;
    QPushButton *m_soloButton;
    QSlider *m_volumeSlider;
    Field *m_volumeInputTextField;
    QLabel *m_outputList;
    QList<OutputLabel> m_outputLabels;
    Observations m_observations;
};

} // namespace qz
