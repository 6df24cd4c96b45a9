#pragma once

#include <platform/Observation.h>

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoSink>

namespace qz {
class QZMediaFillAudioFileProperties;
} // namespace qz

namespace qz::showcase {

class Cue;

/// Produces the frames and the sound of one cue. It reads the rate, the in and out points and the looping from the cue
/// as it goes, so it also follows their undo. Times are seconds from the start of the file.
class Player : public QObject
{
    Q_OBJECT

public:
    Player();
    ~Player() override;

    Cue *cue() const { return m_cue; }
    /// A recording waits at its in point, and a live source runs at once. Null stops everything. The cue has to
    /// stay until another is loaded.
    void load(Cue *cue);

    /// Whether there is a recording to play.
    bool hasTimeline() const { return m_transport != nullptr; }
    bool isPlaying() const { return m_isPlaying; }
    double position() const { return m_position; }
    double length() const;
    /// The cue's in and out points, in order and within the file.
    double start() const;
    double end() const;

    /// Begins again at start() unless the playhead is between the two.
    void play();
    void pause();
    /// Anywhere in the file, so that new points can be picked outside the present ones.
    void seek(double seconds);
    void step(int frames);

Q_SIGNALS:
    /// Null for no picture.
    void frameChanged(const QImage &frame);
    /// Any of the values above.
    void stateChanged();
    void failed(const QString &reason);

private:
    void loadRecording();
    void mediaStatusDidChange();
    /// Brings the media player to the cue's file, a step at a time.
    void advanceLoading();
    void showFrame(const QVideoFrame &frame);
    void tick();
    void finishPass();
    bool playsAgain() const;
    void setPlaying(bool playing);

    // The default output is a silent one on a machine without a sound card.
    QAudioOutput m_audio;
    QVideoSink m_video;
    QMediaPlayer m_media;
    QTimer m_ticker;
    QElapsedTimer m_liveClock;

    Cue *m_cue = nullptr;
    QUrl m_file;
    std::shared_ptr<QZMediaFillAudioFileProperties> m_transport;
    Observations m_observations;
    /// QMediaPlayer drops a seek that comes before the file has loaded.
    bool m_isLoaded = false;
    bool m_isPlaying = false;
    double m_position = 0;
    int m_finishedPasses = 0;
};

} // namespace qz::showcase
