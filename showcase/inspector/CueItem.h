/*
 * Adapts one cue to the interface through which the inspector reads an item. The item owns the cue
 * and publishes a plain pointer to it as a dynamic property, where cueOf() finds it and the key
 * paths begin. Name, validity and the choice of rows are read from the cue at each call, so no
 * copy can go stale.
 */
#pragma once

#include <loupe/shell/LoupeItem.h>
#include <platform/NotificationCenter.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueProperties.h>

namespace qz::showcase {

/// Presents a cue to the inspector. `Base` is the item class that its content type calls for.
template<typename Base, LoupeItemContentType Type>
class CueItem : public Base
{
public:
    explicit CueItem(std::unique_ptr<Cue> cue)
        : m_cue(std::move(cue))
    {
        // The name has to stay "cue": cueOf() looks it up, and the paths from cueKeyPath() start
        // with it. The pointer is good only while this item lives.
        this->setProperty("cue", QVariant::fromValue(m_cue.get()));
        QObject::connect(m_cue.get(), &Cue::appearanceChanged, this, [this] {
            NotificationCenter::instance().post(LoupeItem::thumbnailDidChangeNotification, this);
        });
    }

    Cue &cue() const { return *m_cue; }

    LoupeItemContentType contentType() const override { return Type; }
    LoupeItems childItems() const override { return {}; }
    QString name() const override { return m_cue->name(); }
    bool isValid() const override { return m_cue->isUsable(); }
    QImage defaultThumbnail() const override { return defaultThumbnailFor(Type); }

    std::optional<QString> keyPath(LoupeItemMediaProperty property) const override
    {
        return cueKeyPath(Type, property);
    }
    std::vector<LoupeItemOption> options(LoupeItemMediaProperty property) const override
    {
        return cueOptions(property);
    }

    // Which rows show follows from the playback mode. PlayOnce shows just the end behavior;
    // LoopForCount shows the loop count, soft loop and end behavior; LoopForever has no end, so it
    // shows soft loop alone.
    bool showsEndBehaviorLoopTime() const override { return m_cue->playback() == Cue::LoopForTime; }
    bool showsPlaybackLoopCount() const override { return m_cue->playback() == Cue::LoopForCount; }
    bool showsSoftLoop() const override { return m_cue->playback() != Cue::PlayOnce; }
    bool showsEndBehavior() const override { return m_cue->playback() != Cue::LoopForever; }
    int playbackBehaviorLoopTimeTag() const override { return Cue::LoopForTime; }
    int playbackBehaviorTimesToLoopTag() const override { return Cue::LoopForCount; }

private:
    std::unique_ptr<Cue> m_cue;
};

using AudioItem = CueItem<LoupeItem, LoupeItemContentType::audio>;

} // namespace qz::showcase
