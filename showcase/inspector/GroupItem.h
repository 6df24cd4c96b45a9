#pragma once

#include <loupe/shell/LoupeMediaItems.h>
#include <platform/controls/Controller.h>

namespace qz::showcase {

/// A part of the show: a custom item that holds other items and brings its own page.
class GroupItem : public LoupeCustomItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    GroupItem(const QString &name, const QString &notes, const LoupeItems &items);

    LoupeItemContentType contentType() const override { return LoupeItemContentType::custom; }
    Controller *viewController() override { return &m_page; }
    LoupeItems childItems() const override { return m_items; }
    QString name() const override { return m_name; }
    bool isValid() const override { return true; }
    QImage defaultThumbnail() const override;
    std::optional<QString> keyPath(LoupeItemMediaProperty property) const override;

    // Only the playing panel asks these, and a custom item has none.
    std::vector<LoupeItemOption> options(LoupeItemMediaProperty) const override { return {}; }
    bool showsEndBehaviorLoopTime() const override { return false; }
    bool showsPlaybackLoopCount() const override { return false; }
    bool showsSoftLoop() const override { return false; }
    bool showsEndBehavior() const override { return false; }
    int playbackBehaviorLoopTimeTag() const override { return -1; }
    int playbackBehaviorTimesToLoopTag() const override { return -1; }

private:
    QString m_name;
    LoupeItems m_items;
    Controller m_page;
};

} // namespace qz::showcase
