/*
 * Owns the media fill that a graphic fill shows, and makes itself the owner of each one it takes.
 * Replacing it records undo, then tells the new media fill and any listeners.
 */
#include <figura/element/ElementUndoNames.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>

#include <utility>

namespace qz {

QZGraphicFillDataMedia::QZGraphicFillDataMedia(std::shared_ptr<QZMediaFill> media)
    : m_mediaFill(std::move(media))
{
    registerKeyPathLink<QZMediaFill>();
    m_mediaFill->setOwner(this);
}

std::shared_ptr<QZGraphicFillDataMedia> QZGraphicFillDataMedia::copy() const
{
    auto data = std::make_shared<QZGraphicFillDataMedia>(m_mediaFill->copy());
    data->setFill(fill());
    return data;
}

void QZGraphicFillDataMedia::copyProperties(const QZGraphicFillDataMedia &from)
{
    // Set before the disabler, which finds its undo manager through the fill.
    setFill(from.fill());
    const UndoDisabler disabler(undoManager());
    setMediaFill(from.mediaFill()->copy());
}

void QZGraphicFillDataMedia::setMediaFill(std::shared_ptr<QZMediaFill> mediaFill)
{
    // Null is ignored, so the member stays non-null after construction.
    if (!mediaFill)
        return;
    recordUndo(this, &QZGraphicFillDataMedia::setMediaFill, std::exchange(m_mediaFill, mediaFill),
               undoNames::mediaFill);
    mediaFill->setOwner(this);
    mediaFill->mediaURLWasChanged();
    Q_EMIT mediaFillChanged();
}

} // namespace qz
