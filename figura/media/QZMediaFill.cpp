/*
 * Builds a media fill with the property objects that its type calls for, and keeps its address,
 * metadata and ownership in step. A path read from a message waits in m_pendingPath until an owner
 * offers a document base; address(), setOwner() and the conversion to an absolute address each try
 * to resolve it. Changes of address drop the cached picture before observers hear of them. Probe
 * results enter through silentlyUpdateMetadata(), which passes them on to whichever property
 * objects exist.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MediaPainter.h>
#include <figura/media/MediaPictureReader.h>
#include <figura/media/QZMediaFill.h>
#include <outside/sundry/QZFileTypes.h>
#include <outside/sundry/RelativeUrl.h>
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/RawValue.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>
#include <platform/drawing/ImageCache.h>

#include <QFileInfo>
#include <QScopedValueRollback>

#include <cmath>

namespace qz {

namespace {

namespace undoNames {
// Shared by setAddress() and restoreAudioChannels(), so channels changed by a later probe appear
// in the undo history as a change of source.
constexpr LocalizedText source{figuraBundle, "UNDO_CHANGE_MEDIA_SOURCE"};
} // namespace undoNames

// Gives null when `type` is not among `types`, but registers the key path link either way, so a
// fill of any type registers all of its property classes.
template<typename Properties>
std::shared_ptr<Properties> makeFor(QZMediaFillType type, std::initializer_list<QZMediaFillType> types)
{
    registerKeyPathLink<Properties>();
    return std::ranges::find(types, type) != types.end() ? std::make_shared<Properties>() : nullptr;
}

// An aspect that the source lacks stays null in the copy.
template<typename Properties>
std::shared_ptr<Properties> copyOf(const std::shared_ptr<Properties> &properties)
{
    return properties ? properties->copy() : nullptr;
}

// Looks only at what follows the last dot, ignoring case: "take.1.MOV" is looked up as "MOV". An
// extension in more than one list takes the first match, in the order image, audio, video.
QZMediaFillType typeOfFile(const QUrl &url)
{
    const QString extension = QFileInfo(url.fileName()).suffix();
    if (QZFileTypes::imageFileTypes().contains(extension, Qt::CaseInsensitive))
        return QZMediaFillType::image;
    if (QZFileTypes::audioFileTypes().contains(extension, Qt::CaseInsensitive))
        return QZMediaFillType::audio;
    if (QZFileTypes::videoFileTypes().contains(extension, Qt::CaseInsensitive))
        return QZMediaFillType::video;
    return QZMediaFillType::none;
}

} // namespace

std::optional<QZMediaFillType> mediaFillTypeFromRawValue(int rawValue)
{
    return enumFromRawValue(rawValue, QZMediaFillType::webContent);
}

const QString QZMediaFill::urlChangedNotification = QStringLiteral("mediaFillURLChanged");
const QString QZMediaFill::thumbnailPositionChangedNotification =
    QStringLiteral("mediaFillVideoThumbnailPositionChanged");

// A video gets image, audio, audio file and video properties; `none` gets nothing. They are
// adopted later, in commonPostInit(), because that is virtual and a call from here would not reach
// a subclass's override.
QZMediaFill::QZMediaFill(QZMediaFillType type, const QUuid &uuid)
    : m_type(type)
    , m_uuid(uuid)
    , m_pictures(std::make_unique<ImageCache>(3))
    , m_reader(std::make_unique<MediaPictureReader>())
    , m_painter(std::make_unique<MediaPainter>())
{
    using enum QZMediaFillType;
    registerKeyPathLink<QZMediaFill>();
    m_imageProperties = makeFor<QZMediaFillImageProperties>(type, {image, video, liveVideo, webContent});
    m_audioProperties = makeFor<QZMediaFillAudioProperties>(type, {video, audio, liveVideo});
    m_audioFileProperties = makeFor<QZMediaFillAudioFileProperties>(type, {video, audio});
    m_videoProperties = makeFor<QZMediaFillVideoProperties>(type, {video});
    m_liveVideoProperties = makeFor<QZMediaFillLiveVideoProperties>(type, {liveVideo});
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
QZMediaFill::~QZMediaFill() = default;

void QZMediaFill::commonPostInit()
{
    adopt(m_imageProperties.get());
    adopt(m_audioProperties.get());
    adopt(m_audioFileProperties.get());
    adopt(m_videoProperties.get());
    adopt(m_liveVideoProperties.get());
}

std::shared_ptr<QZMediaFill> QZMediaFill::mediaFill(const QUrl &url)
{
    const QZMediaFillType type = typeOfFile(url);
    if (type == QZMediaFillType::none) {
        qCWarning(lcFigura).noquote() << "Unable to create QZMediaFill for url:" << url.toDisplayString();
        return nullptr;
    }
    auto fill = create(type);
    fill->setUrl(url);
    fill->mediaURLWasChanged();
    return fill;
}

// The result is a plain QZMediaFill even when this one is of a subclass.
std::shared_ptr<QZMediaFill> QZMediaFill::copy() const
{
    auto copy = create(type());
    copy->copyProperties(*this);
    return copy;
}

void QZMediaFill::copyProperties(const QZMediaFill &other)
{
    // This fill may already have an owner, and the setters below must not leave steps in its undo
    // history.
    const UndoDisabler disabler(undoManager());
    // Written directly, as setAddress() would record undo. The address and the pending path go
    // together: a source still waiting for a base leaves this fill waiting for that of its own
    // owner.
    m_address = other.m_address;
    m_pendingPath = other.m_pendingPath;
    m_manufactureName = other.manufactureName();
    m_manufactureURL = other.manufactureURL();
    m_format = other.format();
    m_information = other.information();
    setArtist(other.artist());
    setImageProperties(copyOf(other.m_imageProperties));
    setAudioProperties(copyOf(other.m_audioProperties));
    setAudioFileProperties(copyOf(other.m_audioFileProperties));
    setVideoProperties(copyOf(other.m_videoProperties));
    setLiveVideoProperties(copyOf(other.m_liveVideoProperties));
    mediaURLWasChanged();
}

void QZMediaFill::setOwner(QZMediaFillParent *owner)
{
    m_owner = owner;
    resolvePendingPath();
}

// Null until there is an owner, so callers have to check.
UndoManager *QZMediaFill::undoManager() const
{
    return owner() ? owner()->undoManager() : nullptr;
}

QZMediaFill::Address QZMediaFill::address() const
{
    resolvePendingPath();
    return m_address;
}

void QZMediaFill::setAddress(const Address &address)
{
    // An observer of the notification may drop the item that holds this fill.
    const auto keepAlive = weak_from_this().lock();
    // The new address is in place before anyone is told, and the old one goes to the undo step,
    // which comes back through this method. A pending path is left alone: undoing to an empty
    // address makes it count again.
    recordUndo(this, &QZMediaFill::setAddress, std::exchange(m_address, address));
    invalidateCachedImage(true);
    NotificationCenter::instance().post(urlChangedNotification, this);
    // Named last, so that what the observers register in turn does not rename the step.
    if (UndoManager *manager = undoManager())
        manager->setActionName(undoNames::source);
    Q_EMIT urlChanged();
}

// Const because address() needs it, hence the mutable members. It tells no observer. An address
// that is already set wins, and the path then stays unused.
void QZMediaFill::resolvePendingPath() const
{
    if (!m_address.url.isEmpty() || !m_pendingPath || !owner())
        return;
    const QUrl base = owner()->documentRelativeBaseURL();
    if (base.isEmpty())
        return;
    // Keeping the base marks the address as relative, so updateRelativeURLs() does not take it for
    // an absolute one.
    m_address = {resolvedUrl(*m_pendingPath, base), base};
    m_pendingPath.reset();
}

void QZMediaFill::updateRelativeURLs()
{
    if (!owner())
        return;
    const QUrl base = owner()->documentRelativeBaseURL();
    // With an address, its base decides; without one, a pending path counts as relative. For
    // example, an address without a base becomes relative once the document has a base from which
    // a path leads to it; its URL stays the same.
    const bool isRelative = m_address.url.isEmpty() ? m_pendingPath.has_value() : !m_address.base.isEmpty();
    if (isRelative && base.isEmpty())
        convertRelativeURLToAbsolute();
    else if (!isRelative && !m_address.url.isEmpty() && relativePath(m_address.url, base))
        m_address.base = base;
}

// The URL is absolute already, so dropping the base is enough. A path that finds no base to
// resolve against stays pending.
void QZMediaFill::convertRelativeURLToAbsolute()
{
    resolvePendingPath();
    m_address.base.clear();
}

// The picture goes first, so that an observer that redraws at once does not get the old one. No
// undo is recorded and urlChanged() is not emitted.
void QZMediaFill::mediaURLWasChanged()
{
    invalidateCachedImage(true);
    NotificationCenter::instance().post(urlChangedNotification, this);
}

// False for a remote or pending address too, since neither yields a local path.
bool QZMediaFill::sourceExists() const
{
    return QFileInfo::exists(url().toLocalFile());
}

void QZMediaFill::setArtist(const std::optional<QString> &artist)
{
    m_artist = artist;
    Q_EMIT artistChanged();
}

void QZMediaFill::silentlyUpdateMetadata(const Metadata &metadata)
{
    // Lets the property objects ask isSettingMetadata() while the values below arrive; the former
    // value returns on every way out.
    const QScopedValueRollback isSetting(m_isSettingMetadata, true);
    // What the probe could not measure is unknown, as when it finds nothing, rather than kept from before.
    const auto known = [](double value) { return std::isfinite(value) ? value : 0.0; };
    // Each side is judged alone: NaN × 1080 becomes 0 × 1080.
    const QSizeF naturalSize(known(metadata.naturalSize.width()), known(metadata.naturalSize.height()));
    setFormat(metadata.format);
    setArtist(metadata.artist);
    if (const auto image = imageProperties()) {
        // A video's frame is read at the natural size. One that is kept from before would put the old size back.
        if (type() == QZMediaFillType::video && !exactlyEqual(image->naturalSize(), naturalSize))
            invalidateCachedImage(true);
        image->setNaturalSize(naturalSize);
        image->setNativeRotation(metadata.nativeRotation);
    }
    // A probe that lists no channels leaves the present ones untouched.
    if (const auto audio = audioProperties(); audio && !metadata.audioChannels.isEmpty())
        takeProbedChannels(*audio, metadata.audioChannels);
    // Every probe puts the range back to the whole file: a duration of 12.5 gives an end and out
    // point of 12.5 and an in point of 0, whatever was set before.
    if (const auto transport = audioFileProperties()) {
        transport->setEndPoint(known(metadata.duration));
        transport->setOutPoint(known(metadata.duration));
        transport->setInPoint(0);
    }
    if (const auto video = videoProperties())
        video->setFrameRate(known(metadata.frameRate));
}

/// A channel that the file still has keeps the user's routing, mute, solo and volume; only the file's name for it is
/// new. Channels beyond the file's count go, and new ones are added as probed. A fill probed for the first time has
/// nothing to lose, so only a later probe that changes something is a step.
void QZMediaFill::takeProbedChannels(QZMediaFillAudioProperties &audio, const QZMediaAudioChannels &probed)
{
    const QZMediaAudioChannels present = audio.audioChannels();
    QZMediaAudioChannels channels;
    QStringList names;
    channels.reserve(probed.size());
    names.reserve(probed.size());
    bool renames = false;
    for (qsizetype i = 0; i < probed.size(); ++i) {
        // With A and B present, three probed channels give A, B and the third probed one; a single
        // probed channel gives A.
        channels.append(i < present.size() ? present[i] : probed[i]);
        // Only collected here. The kept channels are the same objects as in `present`, and
        // restoreAudioChannels() must still read their old names for undo.
        names.append(probed[i]->displayName());
        renames = renames || (i < present.size() && present[i]->displayName() != names.last());
    }
    if (present.isEmpty()) {
        audio.setAllAudioChannels(channels);
        return;
    }
    // The lists compare by pointer, and kept channels are the same objects, so they differ only
    // when the count does.
    if (renames || channels != present)
        restoreAudioChannels(channels, names);
}

// Serves as its own inverse: the step it registers calls it again with the former channels and
// names, and that call registers the way back.
void QZMediaFill::restoreAudioChannels(const QZMediaAudioChannels &channels, const QStringList &names)
{
    QZMediaFillAudioProperties *audio = audioProperties().get();
    if (!audio)
        return;
    const QZMediaAudioChannels present = audio->audioChannels();
    // Must come before the renaming below. Channels are shared and renamed in place, so the list
    // of pointers alone could not bring the old names back.
    if (UndoManager *manager = undoManager(); manager && manager->isUndoRegistrationEnabled()) {
        QStringList presentNames;
        for (const QZMediaAudioChannelPtr &channel : present)
            presentNames.append(channel->displayName());
        manager->registerUndo(
            this, [present, presentNames](QZMediaFill &fill) { fill.restoreAudioChannels(present, presentNames); });
        manager->setActionName(undoNames::source);
    }
    // setDisplayName() emits nothing, so names are set before the list is handed over, for whoever
    // reacts to that to see them.
    for (qsizetype i = 0; i < channels.size() && i < names.size(); ++i)
        channels[i]->setDisplayName(names[i]);
    audio->setAllAudioChannels(channels);
}

void QZMediaFill::adopt(QZMediaFillProperties *properties)
{
    if (properties)
        properties->setOwner(this);
}

void QZMediaFill::setImageProperties(std::shared_ptr<QZMediaFillImageProperties> properties)
{
    // After the swap `properties` holds the former object, which therefore outlives the signal.
    // The other property setters work the same way, and null is accepted by each.
    m_imageProperties.swap(properties);
    adopt(m_imageProperties.get());
    Q_EMIT imagePropertiesChanged();
}

void QZMediaFill::setAudioProperties(std::shared_ptr<QZMediaFillAudioProperties> properties)
{
    m_audioProperties.swap(properties);
    adopt(m_audioProperties.get());
    Q_EMIT audioPropertiesChanged();
}

void QZMediaFill::setAudioFileProperties(std::shared_ptr<QZMediaFillAudioFileProperties> properties)
{
    m_audioFileProperties.swap(properties);
    adopt(m_audioFileProperties.get());
    Q_EMIT audioFilePropertiesChanged();
}

void QZMediaFill::setVideoProperties(std::shared_ptr<QZMediaFillVideoProperties> properties)
{
    m_videoProperties.swap(properties);
    adopt(m_videoProperties.get());
    Q_EMIT videoPropertiesChanged();
}

void QZMediaFill::setLiveVideoProperties(std::shared_ptr<QZMediaFillLiveVideoProperties> properties)
{
    m_liveVideoProperties.swap(properties);
    adopt(m_liveVideoProperties.get());
    Q_EMIT liveVideoPropertiesChanged();
}

void QZMediaFill::thumbnailPositionDidChange()
{
    NotificationCenter::instance().post(thumbnailPositionChangedNotification, this);
}

QString QZMediaFill::description() const
{
    return QStringLiteral("<QZMediaFill %1>").arg(m_uuid.toString(QUuid::WithoutBraces));
}

} // namespace qz
