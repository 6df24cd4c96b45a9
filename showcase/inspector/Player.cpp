/*
 * Plays a recording through QMediaPlayer, or draws test patterns by a clock for a live source, and
 * gives out frames and state as signals. load() resets everything and begins a load that
 * advanceLoading() carries on at later status changes. Until m_isLoaded is set, play() and seek()
 * just record what is wanted, and the end of the load applies it. During playback the ticker
 * copies the position from the media player, and finishPass() loops or stops at the out point.
 */
#include <platform/KeyPath.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/Player.h>
#include <showcase/inspector/TestPatterns.h>

#include <QEventLoop>
#include <QVideoFrame>

namespace qz::showcase {
namespace {

// About 30 ticks a second, which is also how finely the out point is noticed.
constexpr std::chrono::milliseconds tickInterval(33);
constexpr std::chrono::seconds longestLoad(5);
/// The size of a step through sound alone.
constexpr double audioStepsPerSecond = 10;

} // namespace

Player::Player()
{
    m_media.setAudioOutput(&m_audio);
    m_media.setVideoSink(&m_video);
    m_ticker.setInterval(tickInterval);

    connect(&m_ticker, &QTimer::timeout, this, &Player::tick);
    // Queued, because the decoder waits while a frame is being signalled, and gives up on the file if that takes long.
    connect(&m_video, &QVideoSink::videoFrameChanged, this, &Player::showFrame, Qt::QueuedConnection);
    // Queued, because changing the source passes through the old file's "loaded".
    connect(&m_media, &QMediaPlayer::mediaStatusChanged, this, &Player::mediaStatusDidChange, Qt::QueuedConnection);
    connect(&m_media, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &reason) {
        // An error of an earlier file can arrive after load() has moved on; it must not end the
        // new cue.
        if (!hasTimeline() || m_media.source() != m_file)
            return;
        // Without the transport hasTimeline() is false, so play(), seek() and step() do nothing
        // until another load succeeds in setting one.
        m_transport.reset();
        m_isLoaded = false;
        setPlaying(false);
        Q_EMIT failed(reason);
    });
}

Player::~Player()
{
    load(nullptr);
    // See advanceLoading().
    if (m_media.mediaStatus() == QMediaPlayer::LoadingMedia) {
        // Waits for the load to leave its loading state, but no longer than longestLoad, so that a
        // stuck file cannot hold up closing for good.
        QEventLoop loop;
        connect(&m_media, &QMediaPlayer::mediaStatusChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(longestLoad, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void Player::load(Cue *cue)
{
    if (cue && !cue->isUsable())
        cue = nullptr;
    const auto fill = cue ? cue->fill() : nullptr;
    const QUrl file = fill ? fill->url() : QUrl();
    // Selecting the same cue again leaves playback alone, while a new file in the same cue is
    // loaded afresh.
    if (cue == m_cue && file == m_file)
        return;

    // Has to come while m_isLoaded still speaks for the old file, or the media player would not be
    // paused.
    pause();
    m_cue = cue;
    m_file = file;
    m_observations.clear();
    m_transport.reset();
    m_isLoaded = false;
    m_position = 0;
    m_finishedPasses = 0;
    // Stops the ticker of a live source too, which pause() passes over because m_isPlaying is
    // false for it.
    setPlaying(false);

    Q_EMIT frameChanged(fill && fill->type() == QZMediaFillType::image ? fill->imageFromDisc() : QImage());
    if (fill && fill->audioFileProperties()) {
        loadRecording();
    } else if (fill && fill->liveVideoProperties()) {
        m_liveClock.start();
        m_ticker.start();
        // Gives the first picture at once instead of one interval later.
        tick();
    }
}

void Player::loadRecording()
{
    m_transport = m_cue->fill()->audioFileProperties();
    // start() reads m_transport, so that is set first.
    m_position = start();
    m_observations.push_back(observeKeyPath(m_transport.get(), "duration", [this] { Q_EMIT stateChanged(); }));
    m_observations.push_back(observeKeyPath(m_transport.get(), "playRate", [this] {
        if (m_isLoaded)
            m_media.setPlaybackRate(m_transport->playRate());
    }));
    advanceLoading();
    Q_EMIT stateChanged();
}

void Player::mediaStatusDidChange()
{
    if (!m_isLoaded)
        advanceLoading();
    else if (m_isPlaying && m_media.mediaStatus() == QMediaPlayer::EndOfMedia)
        finishPass();
}

void Player::advanceLoading()
{
    // A load is never cut short: its threads wait for this one, which would in turn wait for them.
    const QMediaPlayer::MediaStatus status = m_media.mediaStatus();
    // While a file loads, the next status change calls this again.
    if (!hasTimeline() || status == QMediaPlayer::LoadingMedia)
        return;

    if (m_media.source() != m_file || status == QMediaPlayer::InvalidMedia) {
        // QMediaPlayer ignores a source it already has; the empty one in between forces a new load
        // of a file that was found invalid.
        m_media.setSource({});
        m_media.setSource(m_file);
        m_media.pause();
    } else {
        // Set before the calls below, since showFrame() and seek() both test it.
        m_isLoaded = true;
        m_media.setPlaybackRate(m_transport->playRate());
        // A seek to where the media player is already brings no new frame.
        showFrame(m_video.videoFrame());
        // Applies the position recorded during the load, and starts playback if play() was called
        // meanwhile.
        seek(m_position);
    }
}

void Player::showFrame(const QVideoFrame &frame)
{
    // A queued frame may belong to a file that load() has left; m_isLoaded is false then, and
    // m_cue may be null.
    if (frame.isValid() && m_isLoaded && m_cue->fill()->videoProperties())
        Q_EMIT frameChanged(frame.toImage());
}

double Player::length() const
{
    return hasTimeline() ? m_transport->endPoint() : 0;
}

double Player::start() const
{
    return hasTimeline() ? std::clamp(m_transport->inPoint(), 0.0, length()) : 0;
}

double Player::end() const
{
    // Never before start(): with an in point of 5 s and an out point of 3 s both give 5, and
    // play() refuses the empty range.
    return hasTimeline() ? std::clamp(m_transport->outPoint(), start(), length()) : 0;
}

void Player::play()
{
    if (start() == end() || m_isPlaying)
        return;
    // Set before seek(), which plays or pauses according to m_isPlaying.
    setPlaying(true);
    if (m_position < start() || m_position >= end())
        seek(start());
    else if (m_isLoaded)
        m_media.play();
}

void Player::pause()
{
    if (!m_isPlaying)
        return;
    if (m_isLoaded) {
        m_media.pause();
        m_position = m_media.position() / 1000.0;
    }
    setPlaying(false);
}

void Player::seek(double seconds)
{
    if (!hasTimeline())
        return;
    m_position = std::clamp(seconds, 0.0, length());
    if (m_isLoaded) {
        m_media.setPosition(qRound64(m_position * 1000));
        // At the end of the file the media player has stopped by itself.
        m_isPlaying ? m_media.play() : m_media.pause();
    }
    Q_EMIT stateChanged();
}

void Player::step(int frames)
{
    if (!hasTimeline())
        return;
    pause();
    const auto video = m_cue->fill()->videoProperties();
    const double rate = video && video->frameRate() > 0 ? video->frameRate() : audioStepsPerSecond;
    // Snaps to whole frames: at 25 frames a second, 1.01 s rounds to frame 25, and one step
    // forward gives frame 26, at 1.04 s.
    seek((std::round(m_position * rate) + frames) / rate);
}

void Player::tick()
{
    if (const auto live = m_cue->fill()->liveVideoProperties()) {
        Q_EMIT frameChanged(testPattern(live->videoInputDevice().get(), m_liveClock.elapsed() / 1000.0));
    } else if (m_isLoaded) {
        // Capped so that the comparison below is exact: 10.02 s with an end of 10 s becomes 10.
        m_position = std::min(m_media.position() / 1000.0, end());
        Q_EMIT stateChanged();
        if (m_position == end())
            finishPass();
    }
}

void Player::finishPass()
{
    ++m_finishedPasses;
    if (playsAgain())
        return seek(start());
    m_finishedPasses = 0;
    // pause() takes over the media player's position, which may have overrun, so the seek has to
    // follow it.
    pause();
    seek(m_cue->ending() == Cue::ReturnToStart ? start() : end());
}

bool Player::playsAgain() const
{
    if (start() == end())
        return false;
    switch (m_cue->playback()) {
    case Cue::LoopForever:
        return true;
    case Cue::LoopForCount:
        // Counts repeats after the first pass: a loop count of 2 plays three passes.
        return m_finishedPasses <= m_cue->loopCount();
    case Cue::LoopForTime:
        // Passes are finished whole: 4 s at double rate take 2 s each, so a loop time of 5 s gives
        // three.
        return m_finishedPasses * (end() - start()) / m_transport->playRate() < m_cue->loopTime();
    default:
        return false;
    }
}

void Player::setPlaying(bool playing)
{
    m_isPlaying = playing;
    playing ? m_ticker.start() : m_ticker.stop();
    Q_EMIT stateChanged();
}

} // namespace qz::showcase
