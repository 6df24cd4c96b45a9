#pragma once

#include <easel/element/EaselElementDrawingHint.h>
#include <figura/media/MediaReadCounter.h>
#include <figura/media/QZMediaFillAudioFileProperties.h>
#include <figura/media/QZMediaFillAudioProperties.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/media/QZMediaFillLiveVideoProperties.h>
#include <figura/media/QZMediaFillParent.h>
#include <figura/media/QZMediaFillVideoProperties.h>
#include <platform/Identity.h>

#include <QImage>

class QPainterPath;

namespace qz {

class DrawingContext;
class ImageCache;
class MediaPictureReader;
class MediaPainter;
class QZImageFilter;

enum class QZMediaFillType { none, image, video, audio, liveVideo, webContent };

FIGURA_EXPORT std::optional<QZMediaFillType> mediaFillTypeFromRawValue(int rawValue);

/// A reference to one piece of media, with a property object for each aspect of its kind. It shows a still picture of
/// an image or a video; playing, capturing and probing are the host's. Main thread only.
class FIGURA_EXPORT QZMediaFill : public QObject,
                                  public QZMediaFillPropertiesParent,
                                  public std::enable_shared_from_this<QZMediaFill>
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString artist READ artistText WRITE setArtist NOTIFY artistChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFillImageProperties> imageProperties READ imageProperties WRITE
                   setImageProperties NOTIFY imagePropertiesChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFillAudioProperties> audioProperties READ audioProperties WRITE
                   setAudioProperties NOTIFY audioPropertiesChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFillAudioFileProperties> audioFileProperties READ audioFileProperties WRITE
                   setAudioFileProperties NOTIFY audioFilePropertiesChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFillVideoProperties> videoProperties READ videoProperties WRITE
                   setVideoProperties NOTIFY videoPropertiesChanged)
    Q_PROPERTY(std::shared_ptr<qz::QZMediaFillLiveVideoProperties> liveVideoProperties READ liveVideoProperties WRITE
                   setLiveVideoProperties NOTIFY liveVideoPropertiesChanged)

public:
    /// What the host found by probing the file.
    struct Metadata
    {
        QString format = {};
        QString artist = {};
        QSizeF naturalSize = {0, 0};
        NativeRotation nativeRotation = NativeRotation::rotation0;
        QZMediaAudioChannels audioChannels = {};
        double duration = 0;
        double frameRate = 0;
    };

    /// Where the media is. An address with a base is stored as its path from that base.
    struct Address
    {
        /// Absolute; empty for no address.
        QUrl url = {};
        QUrl base = {};
    };

    /// Posted with the media fill as the sender.
    static const QString urlChangedNotification;
    static const QString thumbnailPositionChangedNotification;

    /// A fill with the property objects of `type`. `Fill` may be a subclass that offers the same constructor.
    template<typename Fill = QZMediaFill>
    static std::shared_ptr<Fill> create(QZMediaFillType type, const QUuid &uuid = makeUuid())
    {
        const std::shared_ptr<Fill> fill(new Fill(type, uuid));
        static_cast<QZMediaFill &>(*fill).commonPostInit();
        return fill;
    }

    /// An image, audio or video fill, by the extension of `url`; null for an extension that is none of these.
    static std::shared_ptr<QZMediaFill> mediaFill(const QUrl &url);

    /// A relative address stays pending, and url() empty, until the fill has an owner with a document base.
    template<typename Fill = QZMediaFill>
    static std::shared_ptr<Fill> fromProtoData(const wire::Media &message)
    {
        const std::shared_ptr<Fill> fill(new Fill(QZMediaFillType::none, QUuid()));
        static_cast<QZMediaFill &>(*fill).read(message);
        return fill;
    }

    /// Calls updateRelativeURLs() first. A property object that the type calls for and the fill lacks is written as
    /// its defaults.
    virtual wire::Media protoData();

    ~QZMediaFill() override;

    /// The copy has a new identity, and neither owner nor filter.
    std::shared_ptr<QZMediaFill> copy() const;
    /// Takes over the address, the metadata texts and copies of the property objects. Registers no undo.
    void copyProperties(const QZMediaFill &other);

    QUuid uuid() const { return m_uuid; }

    /// Changing the type neither makes nor removes a property object.
    virtual QZMediaFillType type() const { return m_type; }
    virtual void setType(QZMediaFillType type) { m_type = type; }

    virtual QZMediaFillParent *owner() const { return m_owner; }
    virtual void setOwner(QZMediaFillParent *owner);
    UndoManager *undoManager() const override;

    /// The absolute location; empty without an address, and while a relative one is pending.
    QUrl url() const { return address().url; }
    void setUrl(const QUrl &url) { setAddress({url}); }
    Address address() const;
    void setAddress(const Address &address);

    /// Makes an absolute address relative if the owner has a document base, and a relative one absolute if it has
    /// none. An address that is relative already keeps the base that it has.
    virtual void updateRelativeURLs();
    /// For the host to call when the file behind the address has changed.
    virtual void mediaURLWasChanged();
    virtual bool sourceExists() const;

    virtual std::optional<QString> manufactureName() const { return m_manufactureName; }
    virtual void setManufactureName(const std::optional<QString> &name) { m_manufactureName = name; }
    /// Empty for none.
    virtual QUrl manufactureURL() const { return m_manufactureURL; }
    virtual void setManufactureURL(const QUrl &url) { m_manufactureURL = url; }
    virtual std::optional<QString> information() const { return m_information; }
    virtual void setInformation(const std::optional<QString> &information) { m_information = information; }
    virtual QString format() const { return m_format; }
    virtual void setFormat(const QString &format) { m_format = format; }
    std::optional<QString> artist() const { return m_artist; }
    void setArtist(const std::optional<QString> &artist);

    /// Applies a probe result: observers hear of it, the undo history does not. Probed channels, if there are any,
    /// take the place of the present ones.
    virtual void silentlyUpdateMetadata(const Metadata &metadata);
    bool isSettingMetadata() const override { return m_isSettingMetadata; }

    /// Each is null for a kind without that aspect. Setting one makes this fill its owner and registers no undo.
    std::shared_ptr<QZMediaFillImageProperties> imageProperties() const { return m_imageProperties; }
    void setImageProperties(std::shared_ptr<QZMediaFillImageProperties> properties);
    std::shared_ptr<QZMediaFillAudioProperties> audioProperties() const { return m_audioProperties; }
    void setAudioProperties(std::shared_ptr<QZMediaFillAudioProperties> properties);
    std::shared_ptr<QZMediaFillAudioFileProperties> audioFileProperties() const { return m_audioFileProperties; }
    void setAudioFileProperties(std::shared_ptr<QZMediaFillAudioFileProperties> properties);
    std::shared_ptr<QZMediaFillVideoProperties> videoProperties() const { return m_videoProperties; }
    void setVideoProperties(std::shared_ptr<QZMediaFillVideoProperties> properties);
    std::shared_ptr<QZMediaFillLiveVideoProperties> liveVideoProperties() const { return m_liveVideoProperties; }
    void setLiveVideoProperties(std::shared_ptr<QZMediaFillLiveVideoProperties> properties);

    void thumbnailPositionDidChange() override;

    /// The picture of a local image file, or a frame of a local video once its natural size is known; otherwise null.
    /// Read on first use and kept within the shared image budget, which may let it go and read it again. A large
    /// picture or frame is decoded at the resolution at which it has been drawn, and again at a higher one when that
    /// grows.
    virtual QImage imageFromDisc();
    virtual void setImageFromDisc(const QImage &image);
    /// Told of each picture or frame of the file that is decoded for this fill from now on, here or, by those that
    /// take it from readCounter(), on another thread; null tells nobody. It is not copied with the fill.
    void setReadCounter(std::shared_ptr<MediaReadCounter> counter);
    std::shared_ptr<MediaReadCounter> readCounter() const;

    /// Makes a bitmap of imageFromDisc(), and records the size of the picture in the file as the natural size. A bitmap
    /// is Format_ARGB32_Premultiplied, or Format_RGB32 (the same bytes) for a picture without alpha. `size` only
    /// decides whether there is one: null for 0 × 0. `applyFilter` covers the alpha inversion and then the filter.
    virtual QImage cacheImage(const QSizeF &size, bool applyFilter = true);
    /// The bitmap that is drawn.
    virtual QImage cachedImage();
    virtual QImage unfilteredCachedImage(bool withAlphaInversion = false);
    void invalidateCachedImage(bool reloadingFromDisc = false) override;

    /// May be null.
    virtual std::shared_ptr<QZImageFilter> filter() const { return m_filter; }
    virtual void setFilter(std::shared_ptr<QZImageFilter> filter);

    /// Draws cachedImage() inside the outline `path`, whose bounding box is `pathBounds`. The context is already turned
    /// by the element's `rotation`. Except for a renderer, the place that the picture gets is left in the image
    /// properties' customImageBounds(). `size` plays no part.
    virtual void draw(DrawingContext &context, const QPainterPath &path, EaselElementDrawingHints hints,
                      const QSizeF &size, double rotation, const QRectF &pathBounds);
    /// Differs whenever draw() would paint otherwise, given the same outline, rotation, hints and painter: it takes in
    /// the address, the file, what the bitmap is made of and how it is placed. The same before the first drawing as
    /// after it, and for a fill that draws nothing, without an address or a picture that reads, until that changes.
    /// None for a subclass, which may draw from more.
    std::optional<size_t> drawingKey() const;
    /// Differs whenever what draw() covers may differ, given the same outline, placement, hints and painter, but stays
    /// the same while the picture is only decoded again at another resolution, or made again after its bitmap made room
    /// for others: a blurred silhouette of the picture is kept under it, and drawing itself may decode it again.
    size_t coverageKey() const;
    /// The same with a bitmap of the caller's.
    virtual void drawCachedImage(DrawingContext &context, const QImage &cachedImage, const QPainterPath &path,
                                 EaselElementDrawingHints hints, const QSizeF &size, double rotation,
                                 const QRectF &pathBounds);

    /// Names the fill in log lines.
    QString description() const;

Q_SIGNALS:
    void urlChanged();
    void artistChanged();
    void imagePropertiesChanged();
    void audioPropertiesChanged();
    void audioFilePropertiesChanged();
    void videoPropertiesChanged();
    void liveVideoPropertiesChanged();

protected:
    QZMediaFill(QZMediaFillType type, const QUuid &uuid);

    /// Runs once, when the fill has been made or read. Makes the fill the owner of its property objects.
    virtual void commonPostInit();

private:
    virtual void convertRelativeURLToAbsolute();
    /// The custom image rotation about the centre of `rect`.
    virtual QTransform contextRotation(const QRectF &rect) const;

    void read(const wire::Media &message);
    void resolvePendingPath() const;
    void adopt(QZMediaFillProperties *properties);
    void takeProbedChannels(QZMediaFillAudioProperties &audio, const QZMediaAudioChannels &probed);
    QImage bitmapFor(const DrawingContext &context, const QRectF &pathBounds);
    static size_t newBitmapSource();
    /// Follows a bitmap made for cachedImage().
    void madeBitmap(const QImage &bitmap);
    /// Prints why the fill draws nothing, once for each failure rather than at every drawing.
    void reportFailure(const char *reason);
    QSizeF pictureSize(const QImage &image) const;
    void restoreAudioChannels(const QZMediaAudioChannels &channels, const QStringList &names);
    QString artistText() const { return m_artist.value_or(QString()); }

    QZMediaFillType m_type;
    QUuid m_uuid;
    Weak<QZMediaFillParent> m_owner;
    mutable Address m_address;
    /// A path read from a message. It counts only while there is no address, and becomes one once there is a base.
    mutable std::optional<QString> m_pendingPath;

    std::optional<QString> m_manufactureName;
    QUrl m_manufactureURL;
    std::optional<QString> m_information;
    QString m_format;
    std::optional<QString> m_artist;
    bool m_isSettingMetadata = false;

    std::shared_ptr<QZMediaFillImageProperties> m_imageProperties;
    std::shared_ptr<QZMediaFillAudioProperties> m_audioProperties;
    std::shared_ptr<QZMediaFillAudioFileProperties> m_audioFileProperties;
    std::shared_ptr<QZMediaFillVideoProperties> m_videoProperties;
    std::shared_ptr<QZMediaFillLiveVideoProperties> m_liveVideoProperties;

    std::shared_ptr<QZImageFilter> m_filter;
    /// Set by the host; otherwise the picture and its bitmaps are in m_pictures.
    QImage m_imageFromDisc;
    std::unique_ptr<ImageCache> m_pictures;
    /// The device pixels that the picture has been asked to cover.
    QSize m_wantedPixels;
    bool m_isAtLargestPicture = false;
    /// Counts the changes of what the bitmap shows.
    quint64 m_pictureRevision = 0;
    /// What the bitmaps are made of, unique among all fills: it moves on whenever a bitmap made from now on may differ
    /// from the one made before, and when one is made in place of another, except where neither reads.
    size_t m_bitmapSource = newBitmapSource();
    enum class MadeBitmap { none, failed, picture };
    /// Since the source last moved on.
    MadeBitmap m_madeBitmap = MadeBitmap::none;
    /// The file as it was when the picture was made: the key need not look at the file at every drawing.
    size_t m_madeFileKey = 0;
    /// The size of the picture made last, and the source it was made of: one made again alike is the same picture.
    QSize m_madeSize;
    size_t m_madeSource = 0;
    /// The failure printed last, which is not printed again.
    std::optional<size_t> m_reportedFailure;
    /// The unfiltered bitmap made last, and the picture it was made of: one copy serves as both bitmaps.
    qint64 m_plainBitmapKey = 0;
    qint64 m_plainBitmapSourceKey = 0;
    std::unique_ptr<MediaPictureReader> m_reader;
    std::unique_ptr<MediaPainter> m_painter;
};

} // namespace qz
