#pragma once

#include <loupe/Export.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qz {

class LoupeItem;

using LoupeItemPtr = std::shared_ptr<LoupeItem>;
using LoupeItems = QList<LoupeItemPtr>;

/// The kind of an item, which chooses its page, panels and rows.
enum class LoupeItemContentType { image, video, audio, custom, liveVideo };

/// The properties that a panel can ask an item for, with the type of the value at the item's key path.
enum class LoupeItemMediaProperty {
    name,                   ///< QString
    delayTime,              ///< double, seconds
    playbackBehavior,       ///< int, the tag of one of the item's options
    playRate,               ///< double, a factor
    endBehavior,            ///< int, the tag of one of the item's options
    duration,               ///< double, seconds
    endBehaviorLoopTime,    ///< double, seconds
    endBehaviorTimesToLoop, ///< a whole number
    softLoop,               ///< bool
    transition,             ///< std::shared_ptr<QZTransition>, may be null
    transitionDuration,     ///< the host's own; the inspector neither reads nor writes it
    displayColor,           ///< QColor
    mediaFill,              ///< std::shared_ptr<QZMediaFill>, may be null
};

/// One entry of a pop-up. Choosing it stores `tag`, whose meaning is the host's, at the property's key path.
struct LoupeItemOption
{
    QString title;
    int tag = 0;
};

/// One inspected entry, implemented by the host and owned by std::shared_ptr.
///
/// The inspector reads, writes and observes an item's properties only along the key paths that keyPath() gives, so
/// each link of such a path is a Q_PROPERTY with a notify signal, or a dynamic property. Main thread only.
class LOUPE_EXPORT LoupeItem : public QObject, public std::enable_shared_from_this<LoupeItem>
{
    Q_OBJECT

public:
    /// Posted by the host, from any thread, with the item whose thumbnail changed as the sender.
    static constexpr QLatin1StringView thumbnailDidChangeNotification{"thumbnailDidChange"};

    ~LoupeItem() override;

    /// The entries under this one, in the host's order.
    virtual LoupeItems childItems() const = 0;
    virtual QString name() const = 0;
    /// False marks missing media.
    virtual bool isValid() const = 0;
    /// Shown when the delegate has no thumbnail for the item; may be null.
    virtual QImage defaultThumbnail() const = 0;
    /// Must not change while the item is shown.
    virtual LoupeItemContentType contentType() const = 0;
    /// Where `property` lives, as a dotted path from this item; none when the item lacks it.
    virtual std::optional<QString> keyPath(LoupeItemMediaProperty property) const = 0;
    /// The choices of `playbackBehavior` or `endBehavior`, in menu order.
    virtual std::vector<LoupeItemOption> options(LoupeItemMediaProperty property) const = 0;

    /// Which optional rows a video or audio item shows; asked again whenever its playback behaviour changes.
    virtual bool showsEndBehaviorLoopTime() const = 0;
    virtual bool showsPlaybackLoopCount() const = 0;
    virtual bool showsSoftLoop() const = 0;
    virtual bool showsEndBehavior() const = 0;

    /// The tags of the playback behaviours that take a loop time and a loop count.
    virtual int playbackBehaviorLoopTimeTag() const = 0;
    virtual int playbackBehaviorTimesToLoopTag() const = 0;

protected:
    LoupeItem();
};

} // namespace qz
