#include <outside/flourish/QZEffectDetailViewController.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/MediaProbe.h>

#include <QPromise>
#include <QThreadPool>

namespace qz::showcase {

Cue::Cue(const QString &name, const QColor &color, std::shared_ptr<QZMediaFill> fill)
    : m_fill(std::move(fill))
    , m_name(name)
    , m_color(color)
{
    m_fill->setOwner(this);
    connect(&m_thumbnailReading, &QFutureWatcherBase::finished, this, &Cue::thumbnailWasRead);

    // Observers are called in the order in which they were added: this one comes before the inspector's, which then
    // finds the new file's facts in place.
    NotificationCenter &center = NotificationCenter::instance();
    m_observations.push_back(center.observe(QZMediaFill::urlChangedNotification, m_fill.get(),
                                            [this](const Notification &) { fileDidChange(); }));
    m_observations.push_back(center.observe(QZEffectDetailViewController::didEndEditingValue,
                                            [this](const Notification &edit) { variableWasEdited(edit.sender); }));
    m_observations.push_back(
        observeKeyPath(m_fill.get(), "videoProperties.thumbnailPosition", [this] { updateThumbnail(); }));
    m_observations.push_back(observeKeyPath(m_fill.get(), "liveVideoProperties.videoInputDevice.formatIndex",
                                            [this] { liveSourceDidChange(); }));
    m_fill->liveVideoProperties() ? liveSourceDidChange() : fileDidChange();
}

UndoManager *Cue::undoManager() const
{
    return m_undoManager;
}

void Cue::setUndoManager(UndoManager *manager)
{
    m_undoManager = manager;
}

bool Cue::isUsable() const
{
    return m_fill->type() == QZMediaFillType::liveVideo || (m_fill->sourceExists() && !m_isUnreadable);
}

void Cue::setName(const QString &name)
{
    recordUndo(this, &Cue::setName, std::exchange(m_name, name), tr("Rename"));
    Q_EMIT nameChanged();
}

void Cue::setColor(const QColor &color)
{
    recordUndo(this, &Cue::setColor, std::exchange(m_color, color), tr("Change Color"));
    Q_EMIT appearanceChanged();
}

void Cue::setPlayback(int playback)
{
    recordUndo(this, &Cue::setPlayback, std::exchange(m_playback, playback), tr("Change Playback"));
    Q_EMIT timingChanged();
}

void Cue::setLoopCount(int count)
{
    recordUndo(this, &Cue::setLoopCount, std::exchange(m_loopCount, count), tr("Change Loop Count"));
    Q_EMIT timingChanged();
}

void Cue::setLoopTime(double seconds)
{
    recordUndo(this, &Cue::setLoopTime, std::exchange(m_loopTime, seconds), tr("Change Loop Time"));
    Q_EMIT timingChanged();
}

void Cue::setSoftLoop(bool soft)
{
    recordUndo(this, &Cue::setSoftLoop, std::exchange(m_softLoop, soft), tr("Change Soft Loop"));
    Q_EMIT timingChanged();
}

void Cue::setEnding(int ending)
{
    recordUndo(this, &Cue::setEnding, std::exchange(m_ending, ending), tr("Change End Behavior"));
    Q_EMIT timingChanged();
}

void Cue::setDelay(double seconds)
{
    recordUndo(this, &Cue::setDelay, std::exchange(m_delay, seconds), tr("Change Delay"));
    Q_EMIT timingChanged();
}

void Cue::setHoldTime(double seconds)
{
    recordUndo(this, &Cue::setHoldTime, std::exchange(m_holdTime, seconds), tr("Change Duration"));
    Q_EMIT timingChanged();
}

void Cue::setTransition(const std::shared_ptr<QZTransition> &transition)
{
    const auto copy = transition ? transition->copy() : nullptr;
    recordUndo(this, &Cue::setTransition, std::exchange(m_transitionCopy, copy), tr("Change Transition"));
    if (std::exchange(m_transition, transition) != transition)
        Q_EMIT transitionChanged();
}

void Cue::setEffects(const QZEffects &effects)
{
    QZEffects copies;
    for (const auto &effect : effects)
        copies.push_back(effect->copy());
    recordUndo(this, &Cue::setEffects, std::exchange(m_effectCopies, copies), tr("Change Effects"));
    if (effects != m_effects) {
        m_effects = effects;
        Q_EMIT effectsChanged();
    }
}

void Cue::setEffectPreset(std::optional<QUuid> preset)
{
    recordUndo(this, &Cue::setEffectPreset, std::exchange(m_effectPreset, preset), tr("Change Effects"));
    Q_EMIT effectsChanged();
}

void Cue::variableWasEdited(const QObject *effectOrTransition)
{
    if (effectOrTransition == m_transition.get())
        setTransition(std::shared_ptr(m_transition));
    else if (std::ranges::any_of(m_effects, [&](const auto &effect) { return effect.get() == effectOrTransition; }))
        setEffects(m_effects);
}

void Cue::fileDidChange()
{
    const UndoDisabler followsFromTheFile(undoManager());
    const auto transport = m_fill->audioFileProperties();
    const auto picture = m_fill->imageProperties();
    const QUrl previous = std::exchange(m_probedFile, m_fill->url());
    m_earlierTrims[previous] = {transport ? transport->inPoint() : 0, transport ? transport->outPoint() : 0,
                                picture ? picture->customImageBounds() : QRectF()};

    const auto metadata = probe(*m_fill);
    m_isUnreadable = !metadata && m_fill->sourceExists();
    if (metadata) {
        const auto audio = m_fill->audioProperties();
        if (audio && audio->audioChannels().isEmpty() && !m_setAsideChannels.isEmpty())
            audio->setAllAudioChannels(std::exchange(m_setAsideChannels, {}));
        m_fill->silentlyUpdateMetadata(*metadata);
        const Trim trim = m_earlierTrims.value(m_probedFile);
        if (transport && trim.outPoint > 0)
            transport->setInPointAndEndPoint(trim.inPoint, trim.outPoint);
        if (picture)
            picture->setCustomImageBounds(trim.crop.isNull() ? QRectF({}, metadata->naturalSize) : trim.crop);
    } else if (m_isUnreadable || (!previous.isEmpty() && previous != m_probedFile)) {
        // A missing file keeps the facts that came with it, since it may turn up again; another file's facts go.
        forgetFacts();
    }
    updateThumbnail();
}

/// What the fill says of its file belongs to a file that it no longer has.
void Cue::forgetFacts()
{
    m_fill->silentlyUpdateMetadata({});
    if (const auto audio = m_fill->audioProperties(); audio && !audio->audioChannels().isEmpty()) {
        m_setAsideChannels = audio->audioChannels();
        audio->setAllAudioChannels({});
    }
}

void Cue::liveSourceDidChange()
{
    const auto live = m_fill->liveVideoProperties();
    const auto source = live ? live->videoInputDevice() : nullptr;
    if (const QZDisplayModePtr format = source ? source->currentFormat() : nullptr) {
        const auto picture = m_fill->imageProperties();
        if (const QSizeF size(format->width(), format->height()); size != picture->naturalSize()) {
            picture->setNaturalSize(size);
            picture->setCustomImageBounds({{}, size});
        }
    }
    updateThumbnail();
}

void Cue::updateThumbnail()
{
    const std::optional<FilmThumbnail> film = filmThumbnail(*m_fill);
    m_waitingFilm.reset();
    if (!film) {
        // A read still on its way is let finish, and what it gives is dropped.
        m_isReadingThumbnail = false;
        m_thumbnail = makeThumbnail(*m_fill);
        m_thumbnailFile = m_fill->url();
        Q_EMIT appearanceChanged();
        return;
    }

    // A frame well into a large film takes seconds to decode, which the window would spend unable to answer. Until it
    // comes, a frame of the same file stands in, or else the plain ground. One read at a time: a request made while one
    // is on its way waits for it, in the place of any that waited before.
    m_isReadingThumbnail = true;
    if (m_thumbnailReading.isRunning())
        m_waitingFilm = film;
    else
        startReading(*film);
    if (m_thumbnailFile != film->url || !isUsable() || m_thumbnail.isNull()) {
        m_thumbnail = FilmThumbnail{}.read();
        m_thumbnailFile = film->url;
        Q_EMIT appearanceChanged();
    }
}

void Cue::startReading(const FilmThumbnail &film)
{
    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    m_thumbnailReading.setFuture(promise->future());
    QThreadPool::globalInstance()->start([film, promise] {
        promise->addResult(film.read());
        promise->finish();
    });
}

void Cue::thumbnailWasRead()
{
    // A later request has taken the place of the one that finished, or the fill is no longer a film.
    if (m_waitingFilm) {
        startReading(*std::exchange(m_waitingFilm, std::nullopt));
        return;
    }
    const QFuture<QImage> reading = m_thumbnailReading.future();
    if (!m_isReadingThumbnail || reading.resultCount() == 0)
        return;
    m_isReadingThumbnail = false;
    m_thumbnail = reading.result();
    Q_EMIT appearanceChanged();
}

} // namespace qz::showcase
