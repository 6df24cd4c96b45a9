#pragma once

#include <figura/media/QZMediaFillProperties.h>
#include <outside/wireform/Forward.h>

#include <QObject>

#include <memory>

namespace qz {

struct LocalizedText;

/// The transport settings of media that has a time line. Nothing is clamped or ordered: the out point may lie before
/// the in point, and either beyond the end.
class FIGURA_EXPORT QZMediaFillAudioFileProperties : public QObject, public QZMediaFillProperties
{
    Q_OBJECT
    Q_PROPERTY(double playRate READ playRate WRITE setPlayRate NOTIFY playRateChanged)
    Q_PROPERTY(double inPoint READ inPoint WRITE setInPoint NOTIFY inPointChanged)
    Q_PROPERTY(double outPoint READ outPoint WRITE setOutPoint NOTIFY outPointChanged)
    Q_PROPERTY(double endPoint READ endPoint WRITE setEndPoint NOTIFY endPointChanged)
    Q_PROPERTY(double startRampTime READ startRampTime WRITE setStartRampTime NOTIFY startRampTimeChanged)
    Q_PROPERTY(double endRampTime READ endRampTime WRITE setEndRampTime NOTIFY endRampTimeChanged)
    Q_PROPERTY(
        double fadeStartPosition READ fadeStartPosition WRITE setFadeStartPosition NOTIFY fadeStartPositionChanged)
    Q_PROPERTY(double fadeInDuration READ fadeInDuration WRITE setFadeInDuration NOTIFY fadeInDurationChanged)
    Q_PROPERTY(bool shouldFadeIn READ shouldFadeIn WRITE setShouldFadeIn NOTIFY shouldFadeInChanged)
    Q_PROPERTY(double fadeOutDuration READ fadeOutDuration WRITE setFadeOutDuration NOTIFY fadeOutDurationChanged)
    Q_PROPERTY(bool shouldFadeOut READ shouldFadeOut WRITE setShouldFadeOut NOTIFY shouldFadeOutChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

public:
    static std::shared_ptr<QZMediaFillAudioFileProperties>
    fromProtoData(const wire::Media_TransportProperties &message);
    wire::Media_TransportProperties protoData() const;

    /// The copy has no owner.
    std::shared_ptr<QZMediaFillAudioFileProperties> copy() const;
    /// Registers no undo.
    void copyProperties(const QZMediaFillAudioFileProperties &other);

    double playRate() const { return m_playRate; }
    void setPlayRate(double rate);

    double inPoint() const { return m_inPoint; }
    void setInPoint(double seconds);

    double outPoint() const { return m_outPoint; }
    void setOutPoint(double seconds);

    /// The length of the file itself. No undo.
    double endPoint() const { return m_endPoint; }
    void setEndPoint(double seconds);

    double startRampTime() const { return m_startRampTime; }
    void setStartRampTime(double seconds);

    double endRampTime() const { return m_endRampTime; }
    void setEndRampTime(double seconds);

    double fadeStartPosition() const { return m_fadeStartPosition; }
    void setFadeStartPosition(double seconds);

    double fadeInDuration() const { return m_fadeInDuration; }
    void setFadeInDuration(double seconds);

    bool shouldFadeIn() const { return m_shouldFadeIn; }
    void setShouldFadeIn(bool fades);

    double fadeOutDuration() const { return m_fadeOutDuration; }
    void setFadeOutDuration(double seconds);

    bool shouldFadeOut() const { return m_shouldFadeOut; }
    void setShouldFadeOut(bool fades);

    double duration() const { return m_outPoint - m_inPoint; }

    /// Each of these sets two properties as one undo step.
    void setAudioRampTimes(double start, double end);
    void setAudioFade(double atPosition, double duration);
    /// The second value becomes outPoint(); endPoint() is not touched.
    void setInPointAndEndPoint(double inPoint, double endPoint);

Q_SIGNALS:
    void playRateChanged();
    void inPointChanged();
    void outPointChanged();
    void endPointChanged();
    void startRampTimeChanged();
    void endRampTimeChanged();
    void fadeStartPositionChanged();
    void fadeInDurationChanged();
    void shouldFadeInChanged();
    void fadeOutDurationChanged();
    void shouldFadeOutChanged();
    void durationChanged();

private:
    void nameStep(const LocalizedText &name);
    /// Plays `edits` as one step under `name`; `registers` says whether they register any step of their own.
    void asOneStep(const LocalizedText &name, bool registers, const auto &edits);

    double m_playRate = 1;
    double m_inPoint = 0;
    double m_outPoint = 0;
    double m_endPoint = 0;
    double m_startRampTime = 0;
    double m_endRampTime = 0;
    double m_fadeStartPosition = 0;
    double m_fadeInDuration = 0;
    bool m_shouldFadeIn = false;
    double m_fadeOutDuration = 0;
    bool m_shouldFadeOut = false;
};

} // namespace qz
