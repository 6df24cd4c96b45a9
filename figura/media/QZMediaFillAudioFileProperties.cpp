/*
 * Holds the transport settings of a media fill and carries them between the wire message, a copy
 * and the live object. Loading writes the fields directly, without signals or undo, while copying
 * and editing go through the setters. A setter stores the new value first, then registers the
 * previous one where the edit is undoable, then signals, so listeners read the new state. Edits of
 * two values run two such setters inside one undo group that bears its own name. The duration is
 * derived from the in and out points rather than stored, so their setters announce it too.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZMediaFillAudioFileProperties.h>
#include <outside/wireform/media.pb.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText playRate{figuraBundle, "UNDO_CHANGE_PLAY_RATE"};
constexpr LocalizedText inPoint{figuraBundle, "UNDO_SET_IN_POINT"};
constexpr LocalizedText outPoint{figuraBundle, "UNDO_SET_OUT_POINT"};
constexpr LocalizedText startRampTime{figuraBundle, "UNDO_SET_START_RAMP_TIME"};
constexpr LocalizedText endRampTime{figuraBundle, "UNDO_SET_END_RAMP_TIME"};
constexpr LocalizedText fadeStartPosition{figuraBundle, "UNDO_SET_FADE_IN_POSITION"};
constexpr LocalizedText fadeInDuration{figuraBundle, "UNDO_SET_FADE_IN_DURATION"};
// The two fade switches have a name for each direction, picked by the new value, because one text
// could not tell turning on from turning off.
constexpr LocalizedText fadeIn{figuraBundle, "UNDO_SET_SHOULD_FADE_IN"};
constexpr LocalizedText noFadeIn{figuraBundle, "UNDO_SET_SHOULD_NOT_FADE_IN"};
constexpr LocalizedText fadeOutDuration{figuraBundle, "UNDO_SET_FADE_OUT_DURATION"};
constexpr LocalizedText fadeOut{figuraBundle, "UNDO_SET_SHOULD_FADE_OUT"};
constexpr LocalizedText noFadeOut{figuraBundle, "UNDO_SET_SHOULD_NOT_FADE_OUT"};
constexpr LocalizedText rampTimes{figuraBundle, "UNDO_SET_RAMP_TIMES"};
constexpr LocalizedText audioFade{figuraBundle, "UNDO_SET_AUDIO_FADE_IN"};
// Names the joint edit of in point and out point. setEndPoint() registers no step, so it has no
// name here.
constexpr LocalizedText endPoints{figuraBundle, "UNDO_SET_END_POINT"};
} // namespace undoNames

/// A value that is not finite is left unstored.
bool storesEither(double first, double second)
{
    // One finite value is enough: for (NaN, 3) the first setter returns early, but the second
    // still stores 3.
    return std::isfinite(first) || std::isfinite(second);
}

} // namespace

// Assigns the members instead of calling the setters, so a freshly loaded object has emitted
// nothing and registered no undo.
std::shared_ptr<QZMediaFillAudioFileProperties>
QZMediaFillAudioFileProperties::fromProtoData(const wire::Media_TransportProperties &message)
{
    auto properties = std::make_shared<QZMediaFillAudioFileProperties>();
    properties->m_playRate = readFinite(message, "playRate", message.play_rate());
    properties->m_inPoint = readFinite(message, "inPoint", message.in_point());
    properties->m_outPoint = readFinite(message, "outPoint", message.out_point());
    properties->m_startRampTime = readFinite(message, "startRampTime", message.start_ramp_time());
    properties->m_endRampTime = readFinite(message, "endRampTime", message.end_ramp_time());
    properties->m_fadeStartPosition = readFinite(message, "fadeStartPosition", message.fade_start_position());
    properties->m_fadeInDuration = readFinite(message, "fadeInDuration", message.fade_in_duration());
    properties->m_fadeOutDuration = readFinite(message, "fadeOutDuration", message.fade_out_duration());
    // The flags skip readFinite, as a bool has no value that is not finite.
    properties->m_shouldFadeIn = message.should_fade_in();
    properties->m_shouldFadeOut = message.should_fade_out();
    properties->m_endPoint = readFinite(message, "endPoint", message.end_point());
    return properties;
}

// Writes the stored fields only. The duration is left out because it follows from the out point
// and the in point after loading.
wire::Media_TransportProperties QZMediaFillAudioFileProperties::protoData() const
{
    wire::Media_TransportProperties message;
    message.set_play_rate(m_playRate);
    message.set_in_point(m_inPoint);
    message.set_out_point(m_outPoint);
    message.set_start_ramp_time(m_startRampTime);
    message.set_end_ramp_time(m_endRampTime);
    message.set_fade_start_position(m_fadeStartPosition);
    message.set_fade_in_duration(m_fadeInDuration);
    message.set_fade_out_duration(m_fadeOutDuration);
    message.set_should_fade_in(m_shouldFadeIn);
    message.set_should_fade_out(m_shouldFadeOut);
    message.set_end_point(m_endPoint);
    return message;
}

std::shared_ptr<QZMediaFillAudioFileProperties> QZMediaFillAudioFileProperties::copy() const
{
    auto copy = std::make_shared<QZMediaFillAudioFileProperties>();
    copy->copyProperties(*this);
    return copy;
}

// Goes through the setters so that listeners of this object hear of the new values. The signals
// come whether or not a value differs from the old one.
void QZMediaFillAudioFileProperties::copyProperties(const QZMediaFillAudioFileProperties &other)
{
    // Has to be declared before the first setter and live until the function ends, since the
    // setters below would otherwise register steps of their own.
    const UndoDisabler disabler(undoManager());
    setPlayRate(other.playRate());
    // The duration is announced after each of the next setters, so a listener may read a mix of
    // old and new points until the out point is stored.
    setInPoint(other.inPoint());
    setOutPoint(other.outPoint());
    setEndPoint(other.endPoint());
    setStartRampTime(other.startRampTime());
    setEndRampTime(other.endRampTime());
    setFadeStartPosition(other.fadeStartPosition());
    setFadeInDuration(other.fadeInDuration());
    setFadeOutDuration(other.fadeOutDuration());
    setShouldFadeIn(other.shouldFadeIn());
    setShouldFadeOut(other.shouldFadeOut());
}

void QZMediaFillAudioFileProperties::setPlayRate(double rate)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(rate))
        return;
    // Stores the new value and hands back the old one in a single step; the old one is what undo
    // needs.
    const double oldValue = std::exchange(m_playRate, rate);
    // The rate, the in point and the out point register only for a user change. The ramp and fade
    // setters have no such condition.
    if (isUserChange())
        recordUndo(this, &QZMediaFillAudioFileProperties::setPlayRate, oldValue, undoNames::playRate);
    Q_EMIT playRateChanged();
}

void QZMediaFillAudioFileProperties::setInPoint(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    const double oldValue = std::exchange(m_inPoint, seconds);
    if (isUserChange())
        recordUndo(this, &QZMediaFillAudioFileProperties::setInPoint, oldValue, undoNames::inPoint);
    // Comes after the store, so duration() already counts the new in point: with an out point of
    // 10, moving the in point from 2 to 4 changes it from 8 to 6.
    Q_EMIT durationChanged();
    Q_EMIT inPointChanged();
}

void QZMediaFillAudioFileProperties::setOutPoint(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    const double oldValue = std::exchange(m_outPoint, seconds);
    if (isUserChange())
        recordUndo(this, &QZMediaFillAudioFileProperties::setOutPoint, oldValue, undoNames::outPoint);
    Q_EMIT durationChanged();
    Q_EMIT outPointChanged();
}

void QZMediaFillAudioFileProperties::setEndPoint(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    // The previous value is dropped, as no undo step needs it.
    m_endPoint = seconds;
    Q_EMIT durationChanged();
    Q_EMIT endPointChanged();
}

void QZMediaFillAudioFileProperties::setStartRampTime(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    // The exchange is an argument, so it is done before recordUndo runs: the member then holds the
    // new value and the step receives the old one.
    recordUndo(this, &QZMediaFillAudioFileProperties::setStartRampTime, std::exchange(m_startRampTime, seconds),
               undoNames::startRampTime);
    Q_EMIT startRampTimeChanged();
}

void QZMediaFillAudioFileProperties::setEndRampTime(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    recordUndo(this, &QZMediaFillAudioFileProperties::setEndRampTime, std::exchange(m_endRampTime, seconds),
               undoNames::endRampTime);
    Q_EMIT endRampTimeChanged();
}

void QZMediaFillAudioFileProperties::setFadeStartPosition(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    recordUndo(this, &QZMediaFillAudioFileProperties::setFadeStartPosition, std::exchange(m_fadeStartPosition, seconds),
               undoNames::fadeStartPosition);
    Q_EMIT fadeStartPositionChanged();
}

void QZMediaFillAudioFileProperties::setFadeInDuration(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    // Only the length changes here. Whether the fade applies is kept apart in m_shouldFadeIn, so a
    // duration can be set while the fade is off.
    recordUndo(this, &QZMediaFillAudioFileProperties::setFadeInDuration, std::exchange(m_fadeInDuration, seconds),
               undoNames::fadeInDuration);
    Q_EMIT fadeInDurationChanged();
}

void QZMediaFillAudioFileProperties::setShouldFadeIn(bool fades)
{
    // The step stores the old flag but is named after the new one: going from false to true keeps
    // false under the fadeIn name.
    recordUndo(this, &QZMediaFillAudioFileProperties::setShouldFadeIn, std::exchange(m_shouldFadeIn, fades),
               fades ? undoNames::fadeIn : undoNames::noFadeIn);
    Q_EMIT shouldFadeInChanged();
}

void QZMediaFillAudioFileProperties::setFadeOutDuration(double seconds)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(seconds))
        return;
    recordUndo(this, &QZMediaFillAudioFileProperties::setFadeOutDuration, std::exchange(m_fadeOutDuration, seconds),
               undoNames::fadeOutDuration);
    Q_EMIT fadeOutDurationChanged();
}

void QZMediaFillAudioFileProperties::setShouldFadeOut(bool fades)
{
    recordUndo(this, &QZMediaFillAudioFileProperties::setShouldFadeOut, std::exchange(m_shouldFadeOut, fades),
               fades ? undoNames::fadeOut : undoNames::noFadeOut);
    Q_EMIT shouldFadeOutChanged();
}

// Changes no property. It registers itself with the name as both argument and label, so playing
// the step registers that name again for the opposite direction.
void QZMediaFillAudioFileProperties::nameStep(const LocalizedText &name)
{
    recordUndo(this, &QZMediaFillAudioFileProperties::nameStep, name, name);
}

// The auto parameter makes this a template whose body is visible only in this source file, so
// calls to it have to stay here as well.
void QZMediaFillAudioFileProperties::asOneStep(const LocalizedText &name, bool registers, const auto &edits)
{
    // A step that would only name itself is none: where neither value is stored, there is nothing to undo.
    if (!registers) {
        // The edits still run, so that the setters themselves decide what to do with each value.
        edits();
        return;
    }
    // The last name wins and every playing reverses the order, so the name stands at both ends.
    const UndoGroup group(undoManager());
    // For ramp times the order is rampTimes, startRampTime, endRampTime, rampTimes. Without this
    // first entry, the reversed order would end on startRampTime and show that name.
    nameStep(name);
    edits();
    // Without this entry the group would end on the name of the second setter, such as
    // endRampTime. It has to be registered while the group is still open.
    nameStep(name);
}

void QZMediaFillAudioFileProperties::setAudioRampTimes(double start, double end)
{
    asOneStep(undoNames::rampTimes, storesEither(start, end), [&] {
        setStartRampTime(start);
        setEndRampTime(end);
    });
}

// Leaves m_shouldFadeIn as it is; a caller that wants the fade switched on has to set that too.
void QZMediaFillAudioFileProperties::setAudioFade(double atPosition, double duration)
{
    asOneStep(undoNames::audioFade, storesEither(atPosition, duration), [&] {
        setFadeStartPosition(atPosition);
        setFadeInDuration(duration);
    });
}

void QZMediaFillAudioFileProperties::setInPointAndEndPoint(double inPoint, double endPoint)
{
    // Listeners see a state between the two setters: from points 0 and 5, a call with (6, 10)
    // gives a duration of -1 first and 4 after the second setter.
    asOneStep(undoNames::endPoints, storesEither(inPoint, endPoint), [&] {
        setInPoint(inPoint);
        setOutPoint(endPoint);
    });
}

} // namespace qz
