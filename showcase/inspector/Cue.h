#pragma once

#include <figura/media/QZMediaFill.h>
#include <outside/flourish/QZEffect.h>
#include <outside/flourish/QZTransition.h>
#include <platform/Observation.h>
#include <showcase/inspector/MediaProbe.h>

#include <QColor>
#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>

namespace qz::showcase {

/// The application's own model of one piece of media and how it is played. The inspector edits its properties by key
/// path, and each edit can be undone.
class Cue : public QObject, public QZMediaFillParent
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFill> fill READ fill CONSTANT)
    Q_PROPERTY(int playback READ playback WRITE setPlayback NOTIFY timingChanged)
    Q_PROPERTY(int loopCount READ loopCount WRITE setLoopCount NOTIFY timingChanged)
    Q_PROPERTY(double loopTime READ loopTime WRITE setLoopTime NOTIFY timingChanged)
    Q_PROPERTY(bool softLoop READ softLoop WRITE setSoftLoop NOTIFY timingChanged)
    Q_PROPERTY(int ending READ ending WRITE setEnding NOTIFY timingChanged)
    Q_PROPERTY(double delay READ delay WRITE setDelay NOTIFY timingChanged)
    Q_PROPERTY(double holdTime READ holdTime WRITE setHoldTime NOTIFY timingChanged)
    Q_PROPERTY(
        std::shared_ptr<qz::QZTransition> transition READ transition WRITE setTransition NOTIFY transitionChanged)

public:
    enum Playback { PlayOnce, LoopForever, LoopForCount, LoopForTime };
    enum Ending { StayAtEnd, ReturnToStart };

    /// Becomes the owner of `fill`, and probes its file now and whenever that is replaced.
    Cue(const QString &name, const QColor &color, std::shared_ptr<QZMediaFill> fill);

    UndoManager *undoManager() const override;
    void setUndoManager(UndoManager *manager);
    QUrl documentRelativeBaseURL() const override { return {}; }

    std::shared_ptr<QZMediaFill> fill() const { return m_fill; }
    /// A live source, or a file that is there and from which, when it last changed, its facts and what the fill shows
    /// could be read; while that is being checked, a file whose header could be read.
    bool isUsable() const;
    /// Null for audio.
    QImage thumbnail() const { return m_thumbnail; }
    /// Whether a thumbnail is being read on another thread, to take the place of the one that thumbnail() gives now.
    /// It is announced as a change of appearance when it comes.
    bool isReadingThumbnail() const { return m_isReadingThumbnail; }
    /// Whether it is still being told, on another thread, if what the fill shows decodes from a file whose header could
    /// be read. Until then the cue counts as usable; a file that does not decode is then announced as a change of its
    /// file, as the fill announces one, and the cue is no longer usable.
    bool isCheckingFile() const { return m_checking.has_value(); }

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    int playback() const { return m_playback; }
    void setPlayback(int playback);
    /// How often the media starts again after its first pass.
    int loopCount() const { return m_loopCount; }
    void setLoopCount(int count);
    double loopTime() const { return m_loopTime; }
    void setLoopTime(double seconds);
    bool softLoop() const { return m_softLoop; }
    void setSoftLoop(bool soft);
    int ending() const { return m_ending; }
    void setEnding(int ending);
    double delay() const { return m_delay; }
    void setDelay(double seconds);
    /// How long a picture or a live source stays on screen.
    double holdTime() const { return m_holdTime; }
    void setHoldTime(double seconds);

    std::shared_ptr<QZTransition> transition() const { return m_transition; }
    void setTransition(const std::shared_ptr<QZTransition> &transition);
    QZEffects effects() const { return m_effects; }
    void setEffects(const QZEffects &effects);
    /// The preset that the effects came from.
    std::optional<QUuid> effectPreset() const { return m_effectPreset; }
    void setEffectPreset(std::optional<QUuid> preset);

Q_SIGNALS:
    void nameChanged();
    /// The colour or the thumbnail.
    void appearanceChanged();
    void timingChanged();
    void transitionChanged();
    void effectsChanged();

private:
    /// What the user chose within one file.
    struct Trim
    {
        double inPoint = 0;
        double outPoint = 0;
        QRectF crop;
    };

    void fileDidChange();
    void forgetFacts();
    void liveSourceDidChange();
    void variableWasEdited(const QObject *effectOrTransition);
    /// What tells a file from the same file changed.
    struct FileStamp
    {
        QUrl url;
        qint64 bytes = 0;
        QDateTime modified;

        bool operator==(const FileStamp &) const = default;
    };
    /// What a thumbnail read gives.
    struct ReadThumbnail
    {
        QUrl url;
        QImage thumbnail;
        /// Whether the file gave what the thumbnail is made from.
        bool decodes = false;
    };

    static FileStamp stampOf(const QUrl &url);
    void updateThumbnail();
    void startReading(const ThumbnailSource &source);
    void thumbnailWasRead();
    void fileWasChecked(const FileStamp &stamp, bool decodes);

    QPointer<UndoManager> m_undoManager;
    std::shared_ptr<QZMediaFill> m_fill;
    QUrl m_probedFile;
    /// The file is there, but its facts or what the fill shows could not be read from it.
    bool m_isUnreadable = false;
    /// The channels of the last file that could be read, with the user's settings, set aside while the fill has a file
    /// that cannot be: the next file that can takes them over.
    QZMediaAudioChannels m_setAsideChannels;
    /// Probing resets the trim, so undoing a replacement takes it from here.
    QHash<QUrl, Trim> m_earlierTrims;
    QImage m_thumbnail;
    /// The file that the thumbnail shows.
    QUrl m_thumbnailFile;
    QFutureWatcher<ReadThumbnail> m_thumbnailReading;
    /// The thumbnail asked for while another was being read, which is read next.
    std::optional<ThumbnailSource> m_waitingSource;
    /// The file whose content is being checked: a picture by reading its thumbnail, a recording by its first packets.
    std::optional<FileStamp> m_checking;
    QFutureWatcher<bool> m_recordingCheck;
    /// The files checked, as they were then, and whether what the fill shows decoded from them.
    QHash<QUrl, std::pair<FileStamp, bool>> m_checked;
    bool m_isReadingThumbnail = false;

    QString m_name;
    QColor m_color;
    int m_playback = PlayOnce;
    int m_loopCount = 1;
    double m_loopTime = 30;
    bool m_softLoop = false;
    int m_ending = StayAtEnd;
    double m_delay = 0;
    double m_holdTime = 10;

    // The inspector edits variables in place, so undo restores copies that were taken before the edit.
    std::shared_ptr<QZTransition> m_transition;
    std::shared_ptr<QZTransition> m_transitionCopy;
    QZEffects m_effects;
    QZEffects m_effectCopies;
    std::optional<QUuid> m_effectPreset;

    Observations m_observations;
};

} // namespace qz::showcase
