/*
 * Builds the page that stands for a group in the inspector: a bold heading over the notes, centred
 * between two stretches.
 */
#include <platform/controls/Controls.h>
#include <showcase/inspector/CueProperties.h>
#include <showcase/inspector/GroupItem.h>

#include <QLabel>
#include <QVBoxLayout>

namespace qz::showcase {

GroupItem::GroupItem(const QString &name, const QString &notes, const LoupeItems &items)
    : m_name(name)
    , m_items(items)
{
    QLabel *heading = makeLabel(name);
    QFont font = systemFont(ControlSize::regular, QFont::Bold);
    // QFont::pixelSize() is -1 for a font sized in points, so doubling relies on systemFont()
    // giving a size in pixels.
    font.setPixelSize(2 * font.pixelSize());
    heading->setFont(font);

    // Installing the layout on m_page makes the page the parent of both labels, so they are
    // deleted with it.
    auto *column = new QVBoxLayout(&m_page);
    column->setSpacing(defaultChildSpacing);
    column->addStretch();
    for (QLabel *label : {heading, makeLabel(notes, ControlSize::regular)}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch();
}

QImage GroupItem::defaultThumbnail() const
{
    return defaultThumbnailFor(contentType());
}

std::optional<QString> GroupItem::keyPath(LoupeItemMediaProperty property) const
{
    return property == LoupeItemMediaProperty::name ? std::optional<QString>("name") : std::nullopt;
}

} // namespace qz::showcase
