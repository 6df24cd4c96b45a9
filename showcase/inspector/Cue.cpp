#include <outside/flourish/QZEffectDetailViewController.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/MediaProbe.h>

#include <QFileInfo>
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
    connect(&m_recordingCheck, &QFutureWatcherBase::finished, this, [this] {
        if (m_checking && m_recordingCheck.future().resultCount() > 0)
            fileWasChecked(*m_checking, m_recordingCheck.result());
    });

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

    // Only the header, and the packets where a recording ends, are read here, which takes little time; whether what the
    // fill shows decodes is told on another thread, once for each version of a file.
    auto metadata = probeHeader(*m_fill);
    const FileStamp stamp = stampOf(m_fill->url());
    const auto checked = m_checked.constFind(stamp.url);
    const bool isKnown = checked != m_checked.cend() && checked->first == stamp;
    if (isKnown && !checked->second)
        metadata.reset();
    m_checking.reset();
    if (metadata && !isKnown) {
        m_checking = stamp;
        if (m_fill->type() != QZMediaFillType::image) {
            auto promise = std::make_shared<QPromise<bool>>();
            promise->start();
            m_recordingCheck.setFuture(promise->future());
            QThreadPool::globalInstance()->start(
                [check = ContentCheck{stamp.url, m_fill->type(), m_fill->readCounter()}, promise] {
                    promise->addResult(check.decodes());
                    promise->finish();
                });
        }
    }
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

Cue::FileStamp Cue::stampOf(const QUrl &url)
{
    const QFileInfo file(url.toLocalFile());
    return {url, file.size(), file.lastModified()};
}

void Cue::updateThumbnail()
{
    const std::optional<ThumbnailSource> source = thumbnailSource(*m_fill);
    m_waitingSource.reset();
    if (!source || !isUsable()) {
        // A read still on its way is let finish, and what it gives is dropped. A file that cannot be used is not read
        // again for its thumbnail.
        m_isReadingThumbnail = false;
        m_thumbnail = source ? ThumbnailSource::fitted({}) : makeThumbnail(*m_fill);
        m_thumbnailFile = m_fill->url();
        Q_EMIT appearanceChanged();
        return;
    }

    // A large picture or a frame well into a large film takes a while to decode, which the window would spend unable
    // to answer. Until it comes, a thumbnail of the same file stands in, or else the plain ground. One read at a time:
    // a request made while one is on its way waits for it, in the place of any that waited before.
    m_isReadingThumbnail = true;
    if (m_thumbnailReading.isRunning())
        m_waitingSource = source;
    else
        startReading(*source);
    if (m_thumbnailFile != source->url || m_thumbnail.isNull()) {
        m_thumbnail = ThumbnailSource::fitted({});
        m_thumbnailFile = source->url;
        Q_EMIT appearanceChanged();
    }
}

void Cue::startReading(const ThumbnailSource &source)
{
    auto promise = std::make_shared<QPromise<ReadThumbnail>>();
    promise->start();
    m_thumbnailReading.setFuture(promise->future());
    QThreadPool::globalInstance()->start([source, promise] {
        const QImage picture = source.picture();
        promise->addResult(ReadThumbnail{source.url, ThumbnailSource::fitted(picture), !picture.isNull()});
        promise->finish();
    });
}

void Cue::thumbnailWasRead()
{
    const QFuture<ReadThumbnail> reading = m_thumbnailReading.future();
    const std::optional<ReadThumbnail> read =
        reading.resultCount() > 0 ? std::optional(reading.result()) : std::nullopt;
    // A picture is checked by reading its thumbnail.
    if (read && m_checking && m_fill->type() == QZMediaFillType::image && read->url == m_checking->url) {
        fileWasChecked(*m_checking, read->decodes);
        if (!read->decodes)
            return;
    }
    // A later request has taken the place of the one that finished, or the fill no longer has a thumbnail to read.
    if (m_waitingSource) {
        startReading(*std::exchange(m_waitingSource, std::nullopt));
        return;
    }
    if (!m_isReadingThumbnail || !read)
        return;
    m_isReadingThumbnail = false;
    m_thumbnail = read->thumbnail;
    Q_EMIT appearanceChanged();
}

void Cue::fileWasChecked(const FileStamp &stamp, bool decodes)
{
    // The file may have changed on the disc since, and is then checked again.
    if (stamp != stampOf(stamp.url)) {
        m_checking.reset();
        m_fill->mediaURLWasChanged();
        return;
    }
    m_checked.insert(stamp.url, {stamp, decodes});
    m_checking.reset();
    // The inspector rebuilds the page of an item whose fill announces a change of its file, and finds it invalid.
    if (!decodes)
        m_fill->mediaURLWasChanged();
}

} // namespace qz::showcase
